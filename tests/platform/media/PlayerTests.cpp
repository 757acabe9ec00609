#include "ReaderTestMovies.h"
#include "platform/media/CompositionRequest.h"
#include "platform/media/FileAsset.h"
#include "platform/media/Player.h"
#include "platform/media/TestAudioOutput.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace media {
namespace {

using namespace std::chrono_literals;

// The test's main thread: callbacks queue here and run when the test drains them.
class ManualExecutor {
  public:
    Player::Executor executor() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        };
    }

    // Runs queued callbacks until the condition holds; false after a generous wait.
    bool runUntil(const std::function<bool()>& condition) {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (!runOne()) std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    void runPending() {
        while (runOne()) {
        }
    }

  private:
    bool runOne() {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty()) return false;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
        return true;
    }

    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

std::shared_ptr<FileAsset> toneMovie() {
    static auto asset = Asset::open(readertest::makeCodedMovie({.seconds = 2, .fps = 10, .toneHz = 440}));
    return asset;
}

std::shared_ptr<FileAsset> silentMovie() {
    static auto asset = Asset::open(readertest::makeCodedMovie({.seconds = 2, .fps = 10, .toneHz = 0}));
    return asset;
}

// Hands the source frame on as the composed one, and counts what it was asked. While held, it keeps
// the requests until released.
class PassingCompositor : public VideoCompositor {
  public:
    void startRequest(std::shared_ptr<CompositionRequest> request) override {
        std::lock_guard lock(mutex);
        ++requests;
        times.push_back(request->compositionTime());
        if (!failure.empty())
            request->finishWithError(failure);
        else if (held)
            waiting.push_back(std::move(request));
        else
            pass(*request);
    }
    void release() {
        std::lock_guard lock(mutex);
        held = false;
        for (auto& request : waiting)
            pass(*request);
        waiting.clear();
    }
    size_t waitingCount() {
        std::lock_guard lock(mutex);
        return waiting.size();
    }
    std::vector<Time> requestTimes() {
        std::lock_guard lock(mutex);
        return times;
    }
    std::atomic<int> requests{0};
    bool held = false;
    std::string failure;

  private:
    static void pass(CompositionRequest& request) {
        request.finish(request.sourceFrame(request.instruction().requiredSourceTrackIDs.at(0)));
    }
    std::mutex mutex;
    std::vector<std::shared_ptr<CompositionRequest>> waiting;
    std::vector<Time> times;
};

VideoComposition compositionOver(const Asset& asset) {
    auto instruction = std::make_shared<VideoCompositionInstruction>();
    instruction->timeRange = TimeRange{Time::zero(), asset.duration()};
    instruction->requiredSourceTrackIDs = {asset.tracks(MediaType::video).at(0).trackID};
    VideoComposition composition;
    composition.frameDuration = Time{1, 10, true};
    composition.renderSize = {64, 36};
    composition.instructions = {instruction};
    composition.compositorFactory = [] { return std::make_shared<PassingCompositor>(); };
    return composition;
}

// A player on the test executor and, for a movie with sound, the manual-clock device.
struct Harness {
    explicit Harness(std::shared_ptr<const Asset> asset, bool withSound = true,
                     std::optional<VideoComposition> composition = std::nullopt, bool holdFrames = false) {
        item = std::make_shared<PlayerItem>(std::move(asset));
        if (composition) item->setVideoComposition(std::move(composition));
        if (holdFrames) compositor()->held = true;
        std::unique_ptr<AudioOutput> output;
        if (withSound) {
            auto test = std::make_unique<TestAudioOutput>();
            audio = test.get();
            output = std::move(test);
        }
        player = std::make_unique<Player>(item, main.executor(), std::move(output));
        player->setVideoOutput([this](PixelBufferRef frame, Time time) {
            shown.push_back({readertest::frameNumberOf(*frame), time});
        });
        player->addPeriodicTimeObserver(Time{1, 30, true}, [this](Time t) { ticks.push_back(t); });
        player->addPlayedToEndObserver([this] { ++ends; });
        player->addRateObserver([this] { ++rateChanges; });
        if (!holdFrames) {
            EXPECT_TRUE(main.runUntil([&] { return !shown.empty(); })) << "no first frame";
        }
    }

    std::shared_ptr<PassingCompositor> compositor() {
        return std::dynamic_pointer_cast<PassingCompositor>(item->customVideoCompositor());
    }

    // Plays device time in steps, letting the clock thread see each step.
    void play(Time deviceTime, Time step) {
        for (Time done = Time::zero(); done < deviceTime; done = done + step) {
            Time before = player->currentTime();
            audio->advance(step);
            main.runUntil([&] { return player->currentTime() > before || ends > 0; });
            Time now = player->currentTime();
            // Wait for the tick of a boundary the step crossed.
            int64_t boundary = static_cast<int64_t>(std::floor(now.seconds() * 30 + 1e-9));
            if (boundary > static_cast<int64_t>(std::floor(before.seconds() * 30 + 1e-9)))
                main.runUntil(
                    [&] { return !ticks.empty() && ticks.back().seconds() * 30 >= boundary - 1e-6; });
        }
        main.runPending();
    }

    // Seeks and waits for the completion.
    bool seekAndWait(Time to) {
        std::optional<bool> finished;
        player->seek(to, [&](bool f) { finished = f; });
        EXPECT_TRUE(main.runUntil([&] { return finished.has_value(); }));
        return finished.value_or(false);
    }

    struct Shown {
        int number;
        Time time;
    };
    ManualExecutor main;
    std::shared_ptr<PlayerItem> item;
    TestAudioOutput* audio = nullptr;
    std::unique_ptr<Player> player;
    std::vector<Shown> shown;
    std::vector<Time> ticks;
    int ends = 0;
    int rateChanges = 0;
};

TEST(PlayerTest, ExactSeeksShowTheFrameAtTheTime) {
    struct Case {
        double seconds;
        int frame;
    };
    const std::vector<Case> cases = {{1.25, 12}, {0.0, 0}, {1.99, 19}, {0.7, 7}, {0.05, 0}, {1.3, 13}};
    for (bool composed : {false, true}) {
        Harness h(toneMovie(), true, composed ? std::optional(compositionOver(*toneMovie())) : std::nullopt);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.seconds << " s, composed " << composed);
            h.shown.clear();
            ASSERT_TRUE(h.seekAndWait(Time::fromSeconds(c.seconds)));
            ASSERT_FALSE(h.shown.empty());
            EXPECT_EQ(h.shown.back().number, c.frame);
            EXPECT_EQ(h.player->currentTime(), Time::fromSeconds(c.seconds));
        }
    }
}

TEST(PlayerTest, ASeekBurstCompletesOnlyTheNewestAndRendersOnlyItsFrame) {
    // The first frame is held in the compositor while the seeks come in.
    Harness h(toneMovie(), true, compositionOver(*toneMovie()), true);
    auto compositor = h.compositor();
    ASSERT_TRUE(h.main.runUntil([&] { return compositor->waitingCount() == 1; }));
    std::vector<std::optional<bool>> finished(8);
    for (size_t i = 0; i < finished.size(); ++i)
        h.player->seek(Time::fromSeconds(0.2 * static_cast<double>(i) + 0.1),
                       [&finished, i](bool f) { finished[i] = f; });
    compositor->release();
    ASSERT_TRUE(h.main.runUntil([&] { return finished.back().has_value(); }));
    h.main.runPending();
    for (size_t i = 0; i + 1 < finished.size(); ++i)
        EXPECT_EQ(finished[i], std::optional(false)) << "seek " << i;
    EXPECT_EQ(finished.back(), std::optional(true));
    ASSERT_EQ(h.shown.size(), 1u);
    EXPECT_EQ(h.shown.front().number, 15);
    // The held frame, then the newest target's; none of the seeks in between.
    std::vector<Time> times = compositor->requestTimes();
    ASSERT_GE(times.size(), 2u);
    EXPECT_EQ(times[0], Time::zero());
    EXPECT_EQ(times[1], (Time{15, 10, true}));
}

TEST(PlayerTest, TicksEveryThirtiethOfAMediaSecondAtRatesOneAndTwo) {
    for (float rate : {1.0f, 2.0f}) {
        SCOPED_TRACE(rate);
        Harness h(toneMovie());
        h.main.runPending();
        h.ticks.clear();
        h.player->setRate(rate);
        h.main.runPending();
        ASSERT_EQ(h.ticks.size(), 1u) << "one call on play";
        // One media second, in steps of a sixtieth of a media second.
        h.play(Time{1, static_cast<int32_t>(rate), true}, Time{1, static_cast<int32_t>(60 * rate), true});
        EXPECT_EQ(h.player->currentTime(), (Time{1, 1, true}));
        EXPECT_EQ(h.ticks.size(), 31u);
        h.player->pause();
        h.main.runPending();
        EXPECT_EQ(h.ticks.size(), 32u) << "one call on pause";
        EXPECT_EQ(h.player->rate(), 0.0f);
    }
}

TEST(PlayerTest, RateTwoPlaysTwiceTheMediaTimeWithThePitchKept) {
    Harness h(toneMovie());
    h.main.runPending();
    h.player->setRate(2);
    // Half a device second in steps that let the device's buffer refill, so nothing underruns.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(h.main.runUntil([&] { return h.audio->queuedFrames() >= 480; }));
        h.audio->advance(Time{1, 100, true});
    }
    EXPECT_EQ(h.player->currentTime(), (Time{1, 1, true}));
    std::vector<float> played = h.audio->played();
    ASSERT_EQ(played.size(), 24000u * AudioOutput::kChannels);
    // Past the filter's start-up.
    std::vector<float> middle(played.begin() + 4800 * AudioOutput::kChannels, played.end());
    EXPECT_NEAR(readertest::toneFrequency(middle, AudioOutput::kChannels, AudioOutput::kSampleRate), 440, 9);
}

TEST(PlayerTest, PlayingToTheEndStopsThePlayer) {
    Harness h(toneMovie());
    std::vector<Time> durations;
    h.player->addItemDurationObserver([&](Time d) { durations.push_back(d); });
    h.main.runPending();
    h.player->setRate(1);
    h.play(Time{5, 2, true}, Time{1, 20, true});
    EXPECT_EQ(h.ends, 1);
    EXPECT_EQ(h.player->rate(), 0.0f);
    EXPECT_EQ(h.rateChanges, 2) << "play, then the stop at the end";
    EXPECT_EQ(h.player->currentTime(), toneMovie()->duration());
    EXPECT_EQ(h.shown.back().number, 19);
    // Playing again at the end ends again at once.
    h.player->setRate(1);
    h.main.runPending();
    EXPECT_EQ(h.ends, 2);
    EXPECT_EQ(h.player->rate(), 0.0f);
}

TEST(PlayerTest, VideoThatFallsBehindTheClockDropsItsLateFrames) {
    Harness h(toneMovie());
    std::this_thread::sleep_for(50ms);
    h.main.runPending();
    h.player->setRate(1);
    // The clock jumps half a second: of the frames at 0.1 to 0.4 s, at most the newest one ready
    // is shown; the rest are dropped or never made.
    h.play(Time{1, 2, true}, Time{1, 2, true});
    h.play(Time{1, 2, true}, Time{1, 30, true});
    std::vector<int> numbers;
    for (const auto& shown : h.shown)
        numbers.push_back(shown.number);
    EXPECT_TRUE(std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<int>()) ==
                numbers.end())
        << "each frame once, in time order";
    EXPECT_LE(std::count_if(numbers.begin(), numbers.end(), [](int n) { return n >= 1 && n <= 4; }), 1);
    EXPECT_GE(h.player->lateFrameCount(), 3);
}

TEST(PlayerTest, ReportsTheDurationOnceWhenReady) {
    auto item = std::make_shared<PlayerItem>(toneMovie());
    EXPECT_FALSE(item->duration().isValid());
    ManualExecutor main;
    Player player(item, main.executor(), std::make_unique<TestAudioOutput>());
    std::vector<Time> durations;
    player.addItemDurationObserver([&](Time d) { durations.push_back(d); });
    ASSERT_TRUE(main.runUntil([&] { return !durations.empty(); }));
    std::this_thread::sleep_for(20ms);
    main.runPending();
    EXPECT_EQ(durations, std::vector<Time>{toneMovie()->duration()});
    EXPECT_EQ(item->duration(), toneMovie()->duration());
    EXPECT_EQ(item->status(), PlayerItem::Status::readyToPlay);
}

TEST(PlayerTest, RatesAtOrBelowZeroPauseAndNaNIsIgnored) {
    Harness h(toneMovie());
    h.player->setRate(1.5f);
    h.player->setRate(std::nanf(""));
    EXPECT_EQ(h.player->rate(), 1.5f);
    for (float rate : {0.0f, -1.0f, -std::numeric_limits<float>::infinity()}) {
        h.player->setRate(1.5f);
        h.player->setRate(rate);
        EXPECT_EQ(h.player->rate(), 0.0f) << rate;
        Time stopped = h.player->currentTime();
        h.audio->advance(Time{1, 10, true});
        EXPECT_EQ(h.player->currentTime(), stopped) << rate;
    }
}

TEST(PlayerTest, ASeekToTheCurrentTimeRedrawsWithTheNewCompositionAndKeepsTheSound) {
    Harness h(toneMovie(), true, compositionOver(*toneMovie()));
    ASSERT_TRUE(h.seekAndWait(Time::fromSeconds(0.5)));
    h.player->setRate(1);
    h.play(Time{1, 5, true}, Time{1, 100, true});
    h.item->setVideoComposition(compositionOver(*toneMovie()));
    auto fresh = h.compositor();
    ASSERT_TRUE(fresh);
    const int flushes = h.audio->flushCount();
    const Time before = h.player->currentTime();
    h.shown.clear();
    ASSERT_TRUE(h.seekAndWait(before));
    EXPECT_GE(fresh->requests.load(), 1);
    ASSERT_FALSE(h.shown.empty());
    EXPECT_EQ(h.shown.front().number, 7);
    EXPECT_EQ(h.audio->flushCount(), flushes) << "the sound ran on";
    EXPECT_EQ(h.player->rate(), 1.0f);
}

TEST(PlayerTest, AFrameThatCannotBeMadeFailsTheItemWithItsReason) {
    Harness h(toneMovie(), true, compositionOver(*toneMovie()));
    std::vector<std::string> failures;
    h.player->addFailureObserver([&](std::string reason) { failures.push_back(std::move(reason)); });
    h.player->setRate(1);
    VideoComposition failing = compositionOver(*toneMovie());
    failing.compositorFactory = [] {
        auto compositor = std::make_shared<PassingCompositor>();
        compositor->failure = "The renderer is gone";
        return compositor;
    };
    h.item->setVideoComposition(failing);
    EXPECT_FALSE(h.seekAndWait(Time::fromSeconds(1)));
    h.main.runPending();
    EXPECT_EQ(failures, std::vector<std::string>{"The renderer is gone"});
    EXPECT_EQ(h.item->status(), PlayerItem::Status::failed);
    EXPECT_EQ(h.item->error(), "The renderer is gone");
    EXPECT_EQ(h.player->rate(), 0.0f);
    // A failed item neither seeks nor plays again.
    EXPECT_FALSE(h.seekAndWait(Time::zero()));
    h.player->setRate(1);
    EXPECT_EQ(h.player->rate(), 0.0f);
}

TEST(PlayerTest, WithoutSoundItKeepsTimeOnTheMonotonicClock) {
    for (bool soundTrack : {true, false}) {
        SCOPED_TRACE(soundTrack);
        // A movie with sound but no device, and one without sound on a device.
        Harness h(soundTrack ? toneMovie() : silentMovie(), !soundTrack);
        auto p0 = std::chrono::steady_clock::now();
        h.player->setRate(2);
        auto p1 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(150ms);
        auto w0 = std::chrono::steady_clock::now();
        double t = h.player->currentTime().seconds();
        auto w1 = std::chrono::steady_clock::now();
        auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
        const double slack = 0.001; // currentTime's own rounding
        EXPECT_GE(t, std::min(2.0, 2 * seconds(w0 - p1)) - slack);
        EXPECT_LE(t, 2 * seconds(w1 - p0) + slack);
        h.main.runUntil([&] { return h.ends > 0; });
        EXPECT_EQ(h.ends, 1);
        EXPECT_EQ(h.player->currentTime(), h.item->asset()->duration());
    }
}

TEST(PlayerTest, NoCallbackRunsAfterThePlayerIsGone) {
    ManualExecutor main;
    int calls = 0;
    {
        auto item = std::make_shared<PlayerItem>(toneMovie());
        Player player(item, main.executor(), std::make_unique<TestAudioOutput>());
        player.addItemDurationObserver([&](Time) { ++calls; });
        player.setVideoOutput([&](PixelBufferRef, Time) { ++calls; });
        player.setRate(1);
        std::this_thread::sleep_for(30ms);
    }
    main.runPending();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace media
