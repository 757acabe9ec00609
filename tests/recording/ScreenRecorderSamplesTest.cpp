#include "ScriptedRecorder.h"
#include "platform/media/MovieProbe.h"

#include <QString>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace tamrix {
namespace {

using namespace test;
using media::Time;

double firstPacketTime(const std::filesystem::path& movie) {
    std::vector<double> times = media::test::videoPacketTimes(movie);
    return times.empty() ? -1 : times.front();
}

// The movie starts at the first complete frame; audio before it is dropped, not held back.
TEST_F(ScriptedRecorderTest, TheMovieStartsAtTheFirstCompleteFrame) {
    started(RecorderChoice{.systemAudio = true, .microphone = true});
    const Time t0 = now();
    desktop_.systemAudio->deliver(t0, 4800);
    desktop_.microphone->deliver(t0, 4800);
    desktop_.systemAudio->flush();
    desktop_.microphone->flush();
    desktop_.stream->deliver(t0 + Time{1, 10}, capture::FrameStatus::idle);
    desktop_.stream->deliver(t0 + Time{2, 10}, capture::FrameStatus::blank);
    desktop_.stream->flush();
    const Time first = t0 + Time{3, 10};
    deliverFrames(first, 0, 30);
    for (int block = 0; block < 5; ++block) {
        desktop_.systemAudio->deliver(first + Time{block, 10}, 4800);
        desktop_.microphone->deliver(first + Time{block, 10}, 4800);
    }
    desktop_.systemAudio->flush();
    desktop_.microphone->flush();
    RecordingMetadata metadata = stop();

    EXPECT_TRUE(log_.has(QtInfoMsg, QString::asprintf("First frame at %f", first.seconds()).toStdString()));
    EXPECT_EQ(writtenFrames() + droppedFrames(), 30);
    EXPECT_TRUE(log_.has(QtInfoMsg, "Asset writer finished, status: 2"));
    EXPECT_TRUE(metadata.hasSystemAudio);
    EXPECT_TRUE(metadata.hasMicrophoneAudio);
    EXPECT_FALSE(metadata.hasWebcam);

    nlohmann::json probe = media::test::probeMovie(movie());
    nlohmann::json video = media::test::streamOfType(probe, "video");
    ASSERT_FALSE(video.is_null());
    EXPECT_EQ(video["nb_read_frames"], std::to_string(writtenFrames()));
    EXPECT_EQ(firstPacketTime(movie()), 0.0);
    ASSERT_EQ(probe["streams"].size(), 3u);
    for (int i : {1, 2}) {
        const nlohmann::json& audio = probe["streams"][i];
        EXPECT_EQ(audio["codec_type"], "audio");
        EXPECT_NEAR(number(audio, "duration"), 0.5, 0.03) << "only what came after the first frame";
    }
    EXPECT_EQ(probe["streams"][1]["channels"], 2);
    EXPECT_EQ(probe["streams"][2]["channels"], 1);
}

TEST_F(ScriptedRecorderTest, WithoutACompleteFrameThereIsNoMovieButMetadata) {
    started(RecorderChoice{.systemAudio = true, .microphone = true, .webcam = true});
    const Time t0 = now();
    desktop_.stream->deliver(t0, capture::FrameStatus::idle);
    desktop_.stream->deliver(t0 + Time{1, 60}, capture::FrameStatus::suspended);
    desktop_.stream->flush();
    desktop_.systemAudio->deliver(t0, 4800);
    desktop_.microphone->deliver(t0, 4800);
    desktop_.camera->deliver(t0);
    desktop_.camera->flush();
    RecordingMetadata metadata = stop();

    EXPECT_TRUE(log_.has(QtCriticalMsg, "No frames were captured"));
    EXPECT_FALSE(std::filesystem::exists(movie()));
    EXPECT_FALSE(std::filesystem::exists(webcamMovie()));
    EXPECT_FALSE(metadata.hasSystemAudio);
    EXPECT_FALSE(metadata.hasMicrophoneAudio);
    EXPECT_FALSE(metadata.hasWebcam);
    EXPECT_EQ(metadata.captureRect, (CodableRect{0, 0, 640, 360}));
    EXPECT_EQ(metadata.displayID, kDisplayID);
    EXPECT_EQ(metadata.frameRate, 60);
    EXPECT_EQ(metadata.displayScaleFactor, 1.0);
}

// A first webcam frame 0.300 s after the first screen frame is written at the movie's start, and every
// later one 0.300 s earlier than it came.
TEST_F(ScriptedRecorderTest, TheWebcamMovieIsRetimedToTheFirstScreenFrame) {
    started(RecorderChoice{.webcam = true});
    const Time t0 = now();
    desktop_.camera->deliver(t0 - Time{1, 10}); // before the movie: dropped
    desktop_.camera->flush();
    deliverFrames(t0, 0, 60);
    const Time firstWebcam = t0 + Time{3, 10};
    // At a camera's pace: a burst would overflow the real-time input and be dropped by design.
    for (int i = 0; i < 15; ++i) {
        desktop_.camera->deliver(firstWebcam + Time{i, 30});
        desktop_.camera->flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    RecordingMetadata metadata = stop();

    EXPECT_TRUE(metadata.hasWebcam);
    EXPECT_TRUE(log_.has(QtInfoMsg, "Webcam writer finished, status: 2"));
    std::vector<double> times = media::test::videoPacketTimes(webcamMovie());
    ASSERT_EQ(times.size(), 15u);
    for (int i = 0; i < 15; ++i)
        EXPECT_NEAR(times[i], i / 30.0, 0.001) << "frame " << i;
    nlohmann::json webcam = media::test::streamOfType(media::test::probeMovie(webcamMovie()), "video");
    EXPECT_EQ(webcam["width"], 640);
    EXPECT_EQ(webcam["height"], 480);
}

TEST_F(ScriptedRecorderTest, AWebcamThatSentNothingLeavesNoWebcamMovie) {
    started(RecorderChoice{.webcam = true});
    deliverFrames(now(), 0, 10);
    RecordingMetadata metadata = stop();
    EXPECT_FALSE(metadata.hasWebcam);
    EXPECT_FALSE(std::filesystem::exists(webcamMovie()));
    EXPECT_TRUE(std::filesystem::exists(movie()));
}

// Cursor samples and clicks count from the movie's first frame, not from the tracker's start.
TEST_F(ScriptedRecorderTest, CursorTimesCountFromTheFirstFrame) {
    started();
    const Time t0 = now();
    test::PointerScript& pointer = *desktop_.pointer;
    for (int i = 0; i < 10; ++i)
        pointer.sample(i, 2.0 * i, t0 + Time{16 * i, 1000});
    pointer.press(1, 1, t0 + Time{5, 1000}, false);
    pointer.press(7, 7, t0 + Time{100, 1000}, true);
    pointer.flush();
    deliverFrames(t0 + Time{40, 1000}, 0, 10); // between the samples at 32 and 48 ms
    RecordingMetadata metadata = stop();

    ASSERT_EQ(metadata.cursorPositions.size(), 8u);
    EXPECT_EQ(metadata.cursorPositions[0], (CursorPosition{2, 4, 0})) << "where the pointer was at the start";
    EXPECT_NEAR(metadata.cursorPositions[1].timestamp, 0.008, 1e-9);
    EXPECT_EQ(metadata.cursorPositions[1].x, 3);
    EXPECT_NEAR(metadata.endTime, 0.144 - 0.040, 1e-9);
    EXPECT_EQ(metadata.endTime, metadata.cursorPositions.back().timestamp);
    ASSERT_EQ(metadata.clickEvents.size(), 1u) << "the click before the movie is gone";
    EXPECT_TRUE(metadata.clickEvents[0].isRightClick);
    EXPECT_NEAR(metadata.clickEvents[0].timestamp, 0.060, 1e-9);
    EXPECT_TRUE(pointer.stopped());
}

// A writer that cannot keep up refuses frames; they are counted, and the count is logged.
TEST_F(ScriptedRecorderTest, FramesTheWriterCannotTakeAreDroppedAndCounted) {
    desktop_.setDisplay(1920, 1080, 1.0);
    started(RecorderChoice{.captureRect = {0, 0, 1920, 1080}});
    constexpr int kDelivered = 120;
    const Time t0 = now();
    for (int i = 0; i < kDelivered; ++i) // at once: far faster than the encoder
        desktop_.stream->deliver(t0 + Time{i, 60});
    desktop_.stream->flush();
    stop();

    EXPECT_GT(droppedFrames(), 0);
    EXPECT_EQ(writtenFrames() + droppedFrames(), kDelivered);
    nlohmann::json video = media::test::streamOfType(media::test::probeMovie(movie()), "video");
    EXPECT_EQ(video["nb_read_frames"], std::to_string(writtenFrames()));
}

TEST_F(ScriptedRecorderTest, AStreamErrorIsLoggedAndTheFramesBeforeItAreKept) {
    started();
    const Time t0 = now();
    deliverFrames(t0, 0, 5);
    desktop_.stream->reportStop("The window was closed");
    RecordingMetadata metadata = stop();
    EXPECT_TRUE(log_.has(QtCriticalMsg, "Stream stopped with error: The window was closed"));
    EXPECT_EQ(writtenFrames() + droppedFrames(), 5);
    EXPECT_EQ(metadata.frameRate, 60);
}

// The writers are finished only once every sample handed to the engine before the sources stopped has
// been dealt with, so that no append can follow the end of an input.
TEST_F(ScriptedRecorderTest, TheStopWaitsForSamplesStillOnTheirWay) {
    started(RecorderChoice{.systemAudio = true});
    const Time t0 = now();
    deliverFrames(t0, 0, 3);
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    desktop_.stream->post([gate] { gate.wait(); });
    desktop_.systemAudio->post([gate] { gate.wait(); });
    desktop_.stream->deliver(t0 + Time{3, 60});
    std::future<RecordingMetadata> stopping = recorder_->stopCapture();
    EXPECT_EQ(stopping.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_TRUE(desktop_.stream->stopped()) << "the sources stop first";
    EXPECT_FALSE(log_.has(QtInfoMsg, "Asset writer finished, status: 2"));
    release.set_value();
    stopping.get();
    EXPECT_TRUE(log_.has(QtInfoMsg, "Asset writer finished, status: 2"));
    EXPECT_EQ(media::test::videoPacketTimes(movie()).size(), static_cast<size_t>(writtenFrames()));
}

TEST_F(ScriptedRecorderTest, StopEndsEverySourceAndTheirLateSamplesAreNotWritten) {
    started(RecorderChoice{.systemAudio = true, .microphone = true, .webcam = true});
    const Time t0 = now();
    deliverFrames(t0, 0, 6);
    stop();
    for (const ScriptedSource* source : std::initializer_list<const ScriptedSource*>{
             desktop_.stream.get(), desktop_.systemAudio.get(), desktop_.microphone.get(),
             desktop_.camera.get(), desktop_.pointer.get()})
        EXPECT_TRUE(source->stopped());
    EXPECT_TRUE(desktop_.pointer->monitorStopped);
    EXPECT_EQ(media::test::videoPacketTimes(movie()).size(), 6u);
}

} // namespace
} // namespace tamrix
