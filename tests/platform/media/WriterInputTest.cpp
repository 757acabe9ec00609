#include "MovieProbe.h"
#include "TestSignals.h"
#include "WriterTestSupport.h"
#include "platform/media/AssetWriter.h"
#include "platform/media/MediaError.h"
#include "platform/media/SerialQueue.h"
#include "platform/media/TaskGroup.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace media {
namespace {

using namespace test;

class WriterInputTest : public TempDirTest {};

// Waits for a condition that another thread brings about; fails instead of hanging when it never comes.
template <typename Condition> bool eventually(Condition condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Before the session starts nothing is encoded, which stalls the encoder as surely as a slow one. A
// real-time input rides out about a second of such a stall at 60 fps (a busy moment of a few hundred
// milliseconds loses nothing); only then does it say it is not ready and refuse instead of blocking.
// The movie holds exactly the frames taken, in order.
TEST_F(WriterInputTest, RealTimeInputKeepsASecondOfFramesThroughAStalledEncoder) {
    auto path = file("stall.mov");
    AssetWriter writer(path);
    auto video = makeVideoInput(64, 48, 500'000, true, 60);
    writer.add(video);
    ASSERT_TRUE(writer.startWriting());
    PixelBufferPool pool(64, 48, PixelFormat::yuv420);
    int accepted = 0;
    int firstRefused = -1;
    for (int i = 0; i < 120; ++i) {
        bool ready = video->isReadyForMoreMediaData();
        bool appended = video->append(SampleBuffer::makeVideo(pool.acquire(), frameTime(i, 60), Time{1, 60}));
        EXPECT_EQ(appended, ready) << "frame " << i;
        if (appended) {
            EXPECT_LT(firstRefused, 0) << "frame " << i << " taken after a refusal";
            ++accepted;
        } else if (firstRefused < 0) {
            firstRefused = i;
        }
    }
    EXPECT_EQ(accepted, 60);
    EXPECT_FALSE(video->isReadyForMoreMediaData());

    writer.startSession(frameTime(0, 60));
    ASSERT_TRUE(eventually([&] { return video->isReadyForMoreMediaData(); }));
    video->markAsFinished();
    finishAndWait(writer);
    ASSERT_EQ(writer.status(), WriterStatus::completed) << writer.error().value_or("");
    auto stream = streamOfType(probeMovie(path), "video");
    EXPECT_EQ(stream["nb_read_frames"], std::to_string(accepted));
    EXPECT_NEAR(number(stream, "duration"), accepted / 60.0, 0.001) << "the first frames, without gaps";
}

// The backlog is a second of frames at the input's expected rate, held within a memory budget of
// 4:2:0 frames: at a rate whose second would not fit, the input takes what fits in 256 MiB.
TEST_F(WriterInputTest, RealTimeBacklogFollowsTheFrameRateWithinAMemoryBudget) {
    constexpr size_t kBudget = size_t{256} << 20;
    struct Case {
        int width;
        int height;
        double fps;
        size_t expected;
    };
    const Case cases[] = {
        {64, 48, 30, 30},
        {640, 480, 1000, kBudget / PixelBuffer::byteCountFor(640, 480, PixelFormat::yuv420)},
    };
    for (const Case& c : cases) {
        AssetWriter writer(file("budget.mov"));
        auto video = makeVideoInput(c.width, c.height, 500'000, true, c.fps);
        writer.add(video);
        ASSERT_TRUE(writer.startWriting());
        // One picture for every sample: what is counted is the queue, not the pictures.
        PixelBufferRef picture = PixelBuffer::make(c.width, c.height, PixelFormat::yuv420);
        size_t accepted = 0;
        for (int i = 0; i < 2 * static_cast<int>(c.fps); ++i)
            accepted += video->append(SampleBuffer::makeVideo(picture, frameTime(i, 1000))) ? 1 : 0;
        EXPECT_EQ(accepted, c.expected) << c.width << "x" << c.height << " at " << c.fps;
        EXPECT_LE(accepted * PixelBuffer::byteCountFor(c.width, c.height, PixelFormat::yuv420), kBudget);
        writer.cancelWriting();
    }
}

TEST_F(WriterInputTest, AppendsAreRefusedOutsideWritingAndForTheWrongKindOfSample) {
    AssetWriter writer(file("refused.mov"));
    auto video = makeVideoInput(64, 48, 500'000, false);
    auto audio = makeAudioInput(2, 128000, false);
    writer.add(video);
    writer.add(audio);
    PixelBufferPool pool(64, 48);
    auto tone = makeTone(440, 48000, 2, false, 0, 480);

    EXPECT_FALSE(video->isReadyForMoreMediaData());
    EXPECT_FALSE(video->append(videoSample(pool, 0, 30))) << "before startWriting";
    ASSERT_TRUE(writer.startWriting());
    writer.startSession(kHostStart);
    EXPECT_TRUE(video->isReadyForMoreMediaData());

    EXPECT_FALSE(video->append(audioSample(kHostStart, tone))) << "audio into video";
    EXPECT_FALSE(audio->append(videoSample(pool, 0, 30))) << "video into audio";
    EXPECT_FALSE(video->append(SampleBuffer::makeVideo(pool.acquire(), Time::invalid()))) << "no time";
    auto ragged = std::make_shared<AudioBuffer>(*tone);
    ragged->samples.pop_back(); // half a frame
    EXPECT_FALSE(audio->append(audioSample(kHostStart, ragged))) << "incomplete frame";
    EXPECT_TRUE(video->append(videoSample(pool, 0, 30)));
    EXPECT_TRUE(audio->append(audioSample(kHostStart, tone)));

    video->markAsFinished();
    EXPECT_FALSE(video->isReadyForMoreMediaData());
    EXPECT_FALSE(video->append(videoSample(pool, 1, 30))) << "after markAsFinished";
    EXPECT_TRUE(audio->append(audioSample(kHostStart + Time{480, 48000}, tone))) << "the other input goes on";
    finishAndWait(writer);
    EXPECT_EQ(writer.status(), WriterStatus::completed);
    EXPECT_FALSE(audio->append(audioSample(kHostStart + Time{960, 48000}, tone))) << "after finishing";
}

TEST_F(WriterInputTest, InputsAreCheckedWhenAdded) {
    AssetWriter writer(file("add.mp4"));
    AssetWriter other(file("other.mp4"));
    struct Case {
        const char* what;
        std::shared_ptr<WriterInput> input;
    };
    const Case refused[] = {
        {"odd width", makeVideoInput(63, 48, 500'000, false)},
        {"no height", makeVideoInput(64, 0, 500'000, false)},
        {"no bit rate", makeVideoInput(64, 48, 0, false)},
        {"no channels", makeAudioInput(0, 64000, false)},
        {"odd rate", WriterInput::makeAudio(AudioSettings{.sampleRate = 1, .channels = 1, .bitRate = 64000})},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(writer.canAdd(*c.input)) << c.what;
        EXPECT_THROW(writer.add(c.input), MediaError) << c.what;
    }
    auto taken = makeVideoInput(64, 48, 500'000, false);
    other.add(taken);
    EXPECT_FALSE(writer.canAdd(*taken)) << "belongs to another writer";
    writer.add(makeVideoInput(64, 48, 500'000, false));
    auto late = makeAudioInput(2, 128000, false);
    ASSERT_TRUE(writer.startWriting()) << writer.error().value_or("");
    EXPECT_FALSE(writer.canAdd(*late)) << "after startWriting";
    writer.cancelWriting();
}

// The exporter's shape: one pump per input on its own queue, joined by a group, finishing from the
// group's notification. Each block appends while ready and marks its input finished at the source's end;
// it is never called again after that.
TEST_F(WriterInputTest, PumpsFeedNonRealTimeInputsUntilMarkedFinished) {
    auto path = file("export.mp4");
    AssetWriter writer(path);
    auto video = makeVideoInput(128, 96, 1'000'000, false);
    auto audio = makeAudioInput(2, 128000, false);
    writer.add(video);
    writer.add(audio);
    ASSERT_TRUE(writer.startWriting());
    writer.startSession(Time::zero());

    SerialQueue videoQueue("com.tamrix.export.video");
    SerialQueue audioQueue("com.tamrix.export.audio");
    SerialQueue mainQueue("com.tamrix.test.main");
    TaskGroup group;
    PixelBufferPool pool(128, 96);
    constexpr int kFrames = 60;
    int nextFrame = 0; // touched by the video pump only
    int nextBlock = 0; // touched by the audio pump only
    std::atomic<int> callsAfterFinish{0};
    std::atomic<bool> videoDone{false}, audioDone{false};

    group.enter();
    video->requestMediaDataWhenReady(videoQueue, [&] {
        if (videoDone) ++callsAfterFinish;
        while (video->isReadyForMoreMediaData()) {
            if (nextFrame == kFrames) {
                video->markAsFinished();
                videoDone = true;
                group.leave();
                return;
            }
            PixelBufferRef frame = pool.acquire();
            fillMovingPattern(*frame, nextFrame);
            video->append(SampleBuffer::makeVideo(frame, Time{nextFrame, 30}, Time{1, 30}));
            ++nextFrame;
        }
    });
    group.enter();
    audio->requestMediaDataWhenReady(audioQueue, [&] {
        if (audioDone) ++callsAfterFinish;
        while (audio->isReadyForMoreMediaData()) {
            if (nextBlock == 50) {
                audio->markAsFinished();
                audioDone = true;
                group.leave();
                return;
            }
            audio->append(audioSample(Time{nextBlock * 1920, 48000},
                                      makeTone(440, 48000, 2, false, nextBlock * 1920, 1920)));
            ++nextBlock;
        }
    });
    std::promise<void> finished;
    group.notify(mainQueue, [&] { writer.finishWriting([&] { finished.set_value(); }); });
    finished.get_future().wait();

    ASSERT_EQ(writer.status(), WriterStatus::completed) << writer.error().value_or("");
    EXPECT_EQ(callsAfterFinish, 0);
    auto probe = probeMovie(path);
    EXPECT_EQ(streamOfType(probe, "video")["nb_read_frames"], std::to_string(kFrames));
    EXPECT_NEAR(number(streamOfType(probe, "audio"), "duration"), 2.0, 0.03);
    // Steady state reuses its buffers: the pump never holds more than the queue and the encoder do.
    EXPECT_LT(pool.allocatedCount(), 12);
}

TEST_F(WriterInputTest, CancelStopsAndRemovesTheUnfinishedFile) {
    auto path = file("cancelled.mov");
    AssetWriter writer(path);
    auto video = makeVideoInput(64, 48, 500'000, true);
    writer.add(video);
    ASSERT_TRUE(writer.startWriting());
    writer.startSession(kHostStart);
    PixelBufferPool pool(64, 48);
    for (int i = 0; i < 20; ++i)
        appendWhenReady(*video, videoSample(pool, i, 30));
    EXPECT_TRUE(std::filesystem::exists(path));
    writer.cancelWriting();
    EXPECT_EQ(writer.status(), WriterStatus::cancelled);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(video->append(videoSample(pool, 20, 30)));
    finishAndWait(writer); // still completes, and changes nothing
    EXPECT_EQ(writer.status(), WriterStatus::cancelled);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A microphone that never delivered leaves no empty track; a writer given nothing at all still
// completes a valid (empty) movie; samples with no session are not written.
TEST_F(WriterInputTest, InputsWithoutSamplesLeaveNoTrack) {
    struct Case {
        const char* name;
        bool session;
        int frames;
        int videoTracks;
    };
    const Case cases[] = {
        {"nothing.mov", true, 0, 0}, {"nosession.mov", false, 5, 0}, {"nomic.mov", true, 5, 1}};
    for (const Case& c : cases) {
        auto path = file(c.name);
        AssetWriter writer(path);
        auto video = makeVideoInput(64, 48, 500'000, true);
        auto mic = makeAudioInput(1, 64000, true);
        writer.add(video);
        writer.add(mic);
        ASSERT_TRUE(writer.startWriting());
        if (c.session) writer.startSession(kHostStart);
        PixelBufferPool pool(64, 48);
        for (int i = 0; i < c.frames; ++i)
            appendWhenReady(*video, videoSample(pool, i, 30));
        finishAndWait(writer);
        EXPECT_EQ(writer.status(), WriterStatus::completed) << c.name << ": " << writer.error().value_or("");
        auto probe = probeMovie(path);
        ASSERT_TRUE(probe.contains("format")) << c.name;
        EXPECT_TRUE(streamOfType(probe, "audio").is_null()) << c.name;
        EXPECT_EQ(streamOfType(probe, "video").is_null() ? 0 : 1, c.videoTracks) << c.name;
    }
}

} // namespace
} // namespace media
