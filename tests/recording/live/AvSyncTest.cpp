#include "LiveSupport.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/media/MovieProbe.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <pulse/simple.h>
#include <sstream>
#include <thread>

namespace tamrix {
namespace {

using namespace test;
using namespace std::chrono_literals;
using capture::testing::TestWindow;

constexpr int kRate = 48000;
constexpr int kChunk = 240;               // 5 ms
constexpr int kEventInterval = 2;         // seconds
constexpr int kClickSamples = kRate / 50; // 20 ms

// Plays a click every 2 s into the default sink and flashes a window white at the instant each click
// is heard, as the sound server reports its playback latency. On a busy machine a flash can come late;
// each event keeps when its click was heard and when its flash was shown, so that the movie is held
// to what really happened.
class ClicksAndFlashes {
  public:
    ClicksAndFlashes(const desktop::XcbConnection& connection, xcb_window_t window)
        : connection_(connection), window_(window) {
        pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = kChunk * 4 * 20; // 100 ms ahead of the sink: no underruns on a busy machine
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        int error = 0;
        stream_ = pa_simple_new(nullptr, "Tamrix sync test", PA_STREAM_PLAYBACK, nullptr, "clicks", &spec,
                                nullptr, &attr, &error);
    }
    ~ClicksAndFlashes() {
        stop();
        if (stream_) pa_simple_free(stream_);
    }
    bool ready() const { return stream_ != nullptr; }

    struct Event {
        media::Time heard;
        media::Time shown;
    };
    // After stop().
    const std::vector<Event>& events() const { return events_; }

    void start(double seconds) {
        audio_ = std::thread([this, seconds] { play(seconds); });
        flashes_ = std::thread([this] { flash(); });
    }
    void stop() {
        stopping_ = true;
        changed_.notify_all();
        if (audio_.joinable()) audio_.join();
        if (flashes_.joinable()) flashes_.join();
    }

  private:
    void play(double seconds) {
        const auto total = static_cast<int64_t>(seconds * kRate);
        std::vector<float> chunk(kChunk);
        for (int64_t at = 0; at < total && !stopping_; at += kChunk) {
            // In whole samples, so that each click starts in exactly one chunk: 1 s into every 2 s.
            const int64_t phase = at % (kEventInterval * kRate);
            const bool clickStarts = phase == kRate;
            const bool inClick = phase >= kRate && phase < kRate + kClickSamples;
            for (int i = 0; i < kChunk; ++i)
                chunk[i] =
                    inClick ? 0.8f * static_cast<float>(std::sin(2 * M_PI * 2000 * (at + i) / kRate)) : 0;
            int error = 0;
            if (pa_simple_write(stream_, chunk.data(), chunk.size() * sizeof(float), &error) < 0) return;
            if (clickStarts) {
                // The chunk just written starts playing after everything queued before it.
                const pa_usec_t latency = pa_simple_get_latency(stream_, &error);
                const media::Time heard =
                    capture::MonotonicClock::now() +
                    media::Time{static_cast<int64_t>(latency) - kChunk * 1'000'000 / kRate, 1'000'000};
                std::lock_guard lock(mutex_);
                pending_.push_back(heard);
                changed_.notify_all();
            }
        }
        int error = 0;
        pa_simple_drain(stream_, &error);
    }

    void flash() {
        for (;;) {
            media::Time at;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
                if (pending_.empty()) return;
                at = pending_.front();
                pending_.pop_front();
            }
            sleepUntil(at);
            const media::Time before = capture::MonotonicClock::now();
            paint(0xFFFFFF);
            const media::Time after = capture::MonotonicClock::now();
            // The server painted it somewhere between the request and its answer.
            events_.push_back(Event{
                at, before + media::Time{(after - before).convertScale(1'000'000).value / 2, 1'000'000}});
            sleepUntil(at + media::Time{1, 5});
            paint(0x000000);
        }
    }

    static void sleepUntil(media::Time at) {
        const double wait = (at - capture::MonotonicClock::now()).seconds();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }

    void paint(uint32_t colour) {
        xcb_change_window_attributes(connection_.get(), window_, XCB_CW_BACK_PIXEL, &colour);
        xcb_clear_area(connection_.get(), 0, window_, 0, 0, 0, 0);
        capture::testing::sync(connection_);
    }

    const desktop::XcbConnection& connection_;
    xcb_window_t window_;
    pa_simple* stream_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<media::Time> pending_;
    std::vector<Event> events_; // on the flash thread until stop()
    std::thread audio_;
    std::thread flashes_;
};

// Presentation times at which the recorded window turns white.
std::vector<double> flashTimes(const std::filesystem::path& movie) {
    // Each frame with its own time and mean brightness.
    const std::string frames = output("ffprobe -v error -f lavfi -i 'movie=" + movie.string() +
                                      ",scale=1:1,format=gray,signalstats' -show_entries "
                                      "frame=pts_time:frame_tags=lavfi.signalstats.YAVG -of csv=p=0");
    std::vector<double> onsets;
    std::stringstream lines(frames);
    double previous = 255;
    for (std::string line; std::getline(lines, line);) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        const double time = std::stod(line.substr(0, comma));
        const double level = std::stod(line.substr(comma + 1));
        if (previous < 64 && level > 192) onsets.push_back(time);
        previous = level;
    }
    return onsets;
}

// Times at which a click begins in the movie's audio.
std::vector<double> clickTimes(const std::filesystem::path& movie) {
    const double start =
        number(media::test::streamOfType(media::test::probeMovie(movie), "audio"), "start_time");
    std::vector<float> samples = media::test::decodeAudioMono(movie);
    std::vector<double> onsets;
    int64_t lastLoud = -kRate;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < 0.2f) continue;
        // The first loud sample after half a second of quiet.
        if (static_cast<int64_t>(i) - lastLoud > kRate / 2)
            onsets.push_back(start + static_cast<double>(i) / kRate);
        lastLoud = static_cast<int64_t>(i);
    }
    return onsets;
}

// A window flashing at the instants a click is heard shows both within 40 ms of each other in the
// movie, at its start and after a minute.
TEST_F(LiveRecordingTest, PictureAndSoundStayInStepForAMinute) {
    TAMRIX_REQUIRE_SOUND_SERVER();
    TestWindow window(*connection_, TestWindow::otherApp({1600, 100, 160, 120}, 0x000000, "Flashes"));
    ClicksAndFlashes events(*connection_, window.id());
    ASSERT_TRUE(events.ready()) << "no playback stream";
    auto recorder = makeRecorder(CaptureMode::area, CodableRect{1600, 100, 160, 120}, std::nullopt, true);
    constexpr double kSeconds = 62;
    recorder->startCapture().get();
    const media::Time started = capture::MonotonicClock::now();
    events.start(kSeconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(kSeconds * 1000)));
    const media::Time stopping = capture::MonotonicClock::now();
    recorder->stopCapture().get();
    events.stop();

    // Events well inside the recording must all be in the movie, in order, and none comes before the
    // first. One near the stop, whose flash or click came late on a busy machine, may be cut off.
    const media::Time margin{1, 2};
    std::vector<ClicksAndFlashes::Event> inside;
    for (const ClicksAndFlashes::Event& e : events.events())
        if (e.shown >= started && e.heard >= started && e.shown < stopping - margin &&
            e.heard < stopping - margin)
            inside.push_back(e);
    const size_t emitted = events.events().size();
    std::vector<double> flashes = flashTimes(movie());
    std::vector<double> clicks = clickTimes(movie());
    ASSERT_GE(inside.size(), 28u) << emitted << " events, the rest too close to the stop";
    ASSERT_GE(flashes.size(), inside.size());
    ASSERT_LE(flashes.size(), emitted);
    ASSERT_GE(clicks.size(), inside.size());
    ASSERT_LE(clicks.size(), emitted);
    for (size_t i :
         {size_t{0}, size_t{1}, size_t{2}, inside.size() - 3, inside.size() - 2, inside.size() - 1}) {
        // How far the sound came after the picture on the desktop, and in the movie.
        const double happened = (inside[i].heard - inside[i].shown).seconds();
        const double recorded = clicks[i] - flashes[i];
        EXPECT_LT(std::abs(recorded - happened), 0.040)
            << "event at " << flashes[i] << " s: sound " << happened * 1000
            << " ms after the flash on the desktop, " << recorded * 1000 << " ms in the movie";
    }
}

} // namespace
} // namespace tamrix
