#include "ScriptedRecorder.h"
#include "platform/media/MovieProbe.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <gtest/gtest.h>
#include <sys/mount.h>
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
    RecordingResult result = stop();
    const RecordingMetadata& metadata = result.metadata;

    EXPECT_TRUE(log_.has(QtInfoMsg, QString::asprintf("First frame at %f", first.seconds()).toStdString()));
    EXPECT_EQ(result.stats.framesOffered, 30) << "the idle and blank frames are not offered";
    EXPECT_EQ(result.stats.framesWritten + result.stats.framesDroppedByWriter, 30);
    EXPECT_EQ(result.stats.writerStatus, media::WriterStatus::completed);
    EXPECT_FALSE(result.stats.writerError);
    EXPECT_FALSE(result.error);
    EXPECT_FALSE(result.interruption);
    EXPECT_TRUE(metadata.hasSystemAudio);
    EXPECT_TRUE(metadata.hasMicrophoneAudio);
    EXPECT_FALSE(metadata.hasWebcam);

    nlohmann::json probe = media::test::probeMovie(movie());
    nlohmann::json video = media::test::streamOfType(probe, "video");
    ASSERT_FALSE(video.is_null());
    EXPECT_EQ(video["nb_read_frames"], std::to_string(result.stats.framesWritten));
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

// Reported as noRecordingData, with the metadata still there for whoever wants it.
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
    RecordingResult result = stop();
    const RecordingMetadata& metadata = result.metadata;

    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind(), TamrixError::Kind::noRecordingData);
    EXPECT_EQ(result.stats.framesOffered, 0);
    EXPECT_EQ(result.stats.writerStatus, media::WriterStatus::cancelled);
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

// Camera and screen share the monotonic clock: a first webcam frame 0.300 s after the first screen
// frame stays 0.300 s into the webcam movie, which starts at the same instant as the screen movie; a
// frame from before the movie is dropped.
TEST_F(ScriptedRecorderTest, WebcamFramesKeepTheirDistanceFromTheFirstScreenFrame) {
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
    RecordingMetadata metadata = stop().metadata;

    EXPECT_TRUE(metadata.hasWebcam);
    EXPECT_TRUE(log_.has(QtInfoMsg, "Webcam writer finished, status: 2"));
    std::vector<double> times = media::test::videoPacketTimes(webcamMovie());
    ASSERT_EQ(times.size(), 15u);
    for (int i = 0; i < 15; ++i)
        EXPECT_NEAR(times[i], 0.3 + i / 30.0, 0.001) << "frame " << i;
    nlohmann::json webcam = media::test::streamOfType(media::test::probeMovie(webcamMovie()), "video");
    EXPECT_EQ(webcam["width"], 640);
    EXPECT_EQ(webcam["height"], 480);
}

// Mean brightness (0-255) of every frame of the first video track with its presentation time.
std::vector<std::pair<double, int>> frameBrightness(const std::filesystem::path& movie) {
    std::vector<double> times = media::test::videoPacketTimes(movie);
    const std::string command = "ffmpeg -v error -i '" + movie.string() +
                                "' -map 0:v:0 -fps_mode passthrough -vf scale=1:1,format=gray -f rawvideo - "
                                "2>/dev/null";
    std::vector<std::pair<double, int>> frames;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    for (size_t i = 0; pipe && i < times.size(); ++i) {
        const int level = std::fgetc(pipe.get());
        if (level == EOF) break;
        frames.emplace_back(times[i], level);
    }
    return frames;
}

// A camera that starts 0.3 s after the screen: a flash it sees and a click the microphone hears at
// the same instant land within one webcam frame of each other in the two movies.
TEST_F(ScriptedRecorderTest, AWebcamThatStartsLateStaysInStepWithTheMicrophone) {
    started(RecorderChoice{.microphone = true, .webcam = true});
    const Time t0 = now();
    const Time event = t0 + Time{1, 1};
    // One tick per screen frame: the camera from 0.3 s at 30 frames a second, and the microphone in
    // blocks of one tick, at the pace of live sources.
    for (int tick = 0; tick < 90; ++tick) {
        const Time at = t0 + Time{tick, 60};
        const bool during = at >= event && at < event + Time{1, 15};
        desktop_.stream->deliver(at);
        if (tick >= 18 && tick % 2 == 0) desktop_.camera->deliver(at, during ? 0xFFFFFF : 0x202020);
        desktop_.microphone->deliver(at, 800, during ? 0.8f : 0.0f);
        desktop_.stream->flush();
        desktop_.camera->flush();
        desktop_.microphone->flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    RecordingResult result = stop();
    ASSERT_TRUE(result.metadata.hasWebcam);
    ASSERT_TRUE(result.metadata.hasMicrophoneAudio);

    double flash = -1;
    for (const auto& [time, level] : frameBrightness(webcamMovie())) {
        if (level > 192) {
            flash = time;
            break;
        }
    }
    const double audioStart =
        number(media::test::streamOfType(media::test::probeMovie(movie()), "audio"), "start_time");
    std::vector<float> samples = media::test::decodeAudioMono(movie());
    auto loud = std::find_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) > 0.2f; });
    ASSERT_NE(loud, samples.end()) << "no click in the movie";
    const double click = audioStart + static_cast<double>(loud - samples.begin()) / 48000;
    ASSERT_GE(flash, 0) << "no flash in the webcam movie";
    EXPECT_NEAR(click, 1.0, 0.03);
    EXPECT_NEAR(flash, click, 1.0 / 30) << "flash at " << flash << " s, click at " << click << " s";
}

TEST_F(ScriptedRecorderTest, AWebcamThatSentNothingLeavesNoWebcamMovie) {
    started(RecorderChoice{.webcam = true});
    deliverFrames(now(), 0, 10);
    RecordingMetadata metadata = stop().metadata;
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
    RecordingMetadata metadata = stop().metadata;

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

// A writer that cannot keep up refuses frames, and a stream that was kept waiting leaves some out:
// both are counted apart, and the stop logs them.
TEST_F(ScriptedRecorderTest, FramesTheWriterOrTheStreamDropAreCounted) {
    desktop_.setDisplay(1920, 1080, 1.0);
    started(RecorderChoice{.captureRect = {0, 0, 1920, 1080}});
    constexpr int kDelivered = 120;
    const Time t0 = now();
    for (int i = 0; i < kDelivered; ++i) // at once: far faster than the encoder
        desktop_.stream->deliver(t0 + Time{i, 60});
    desktop_.stream->flush();
    desktop_.stream->skipped = 7;
    const RecordingStats stats = stop().stats;

    EXPECT_EQ(stats.framesOffered, kDelivered);
    EXPECT_GT(stats.framesDroppedByWriter, 0);
    EXPECT_EQ(stats.framesWritten + stats.framesDroppedByWriter, kDelivered);
    EXPECT_EQ(stats.framesDroppedByStream, 7);
    EXPECT_EQ(stats.framesDropped(), stats.framesDroppedByWriter + 7);
    nlohmann::json video = media::test::streamOfType(media::test::probeMovie(movie()), "video");
    EXPECT_EQ(video["nb_read_frames"], std::to_string(stats.framesWritten));
    EXPECT_TRUE(log_.has(QtInfoMsg, "Frames offered: " + std::to_string(kDelivered) + ", written: " +
                                        std::to_string(stats.framesWritten) + ", dropped: 7 by the stream, " +
                                        std::to_string(stats.framesDroppedByWriter) + " by the writer"));
}

// How a source breaks while recording, and how the recorder says so.
struct Breakage {
    const char* name;
    RecorderChoice choice;
    std::function<void(ScriptedDesktop&)> breakIt;
    RecordingInterruption::Source source;
    const char* log;
};

class BreakageTest : public ScriptedRecorderTest, public ::testing::WithParamInterface<Breakage> {};

// A source that breaks is logged and reported to the owner, who decides; the recording goes on with
// the rest and keeps what it has.
TEST_P(BreakageTest, IsReportedAndTheRecordingKeepsWhatItHas) {
    const Breakage& breakage = GetParam();
    started(breakage.choice);
    const Time t0 = now();
    deliverFrames(t0, 0, 5);
    breakage.breakIt(desktop_);
    ASSERT_TRUE(awaitInterruptions(1));
    deliverFrames(t0, 5, 5);
    RecordingResult result = stop();

    ASSERT_EQ(interruptions().size(), 1u);
    EXPECT_EQ(interruptions()[0], (RecordingInterruption{breakage.source, "It broke", false}));
    EXPECT_TRUE(log_.has(QtCriticalMsg, breakage.log));
    EXPECT_FALSE(result.interruption) << "nothing ended the recording before the stop";
    EXPECT_FALSE(result.error);
    const bool streamBroke = breakage.source == RecordingInterruption::Source::stream;
    EXPECT_EQ(result.stats.streamStopReason,
              streamBroke ? std::optional<std::string>("It broke") : std::nullopt);
    EXPECT_EQ(result.stats.framesOffered, streamBroke ? 5 : 10) << "a stream that ended sends nothing more";
    EXPECT_EQ(media::test::videoPacketTimes(movie()).size(), static_cast<size_t>(result.stats.framesWritten));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BreakageTest,
    ::testing::Values(Breakage{"Stream",
                               {},
                               [](ScriptedDesktop& d) { d.stream->reportStop("It broke"); },
                               RecordingInterruption::Source::stream,
                               "Stream stopped with error: It broke"},
                      Breakage{"SystemAudio",
                               {.systemAudio = true},
                               [](ScriptedDesktop& d) { d.systemAudio->fail("It broke"); },
                               RecordingInterruption::Source::systemAudio,
                               "System audio stopped with error: It broke"},
                      Breakage{"Microphone",
                               {.microphone = true},
                               [](ScriptedDesktop& d) { d.microphone->fail("It broke"); },
                               RecordingInterruption::Source::microphone,
                               "Microphone stopped with error: It broke"},
                      Breakage{"Pointer",
                               {},
                               [](ScriptedDesktop& d) { d.pointer->fail("It broke"); },
                               RecordingInterruption::Source::cursor,
                               "Cursor tracking failed: It broke"}),
    [](const auto& info) { return info.param.name; });

// A pointer that cannot be watched at all is reported at the start, which still succeeds.
TEST_F(ScriptedRecorderTest, APointerSamplerThatCannotStartIsReported) {
    desktop_.pointer->failStartWith("No pointer here");
    started();
    ASSERT_TRUE(awaitInterruptions(1));
    EXPECT_EQ(interruptions()[0],
              (RecordingInterruption{RecordingInterruption::Source::cursor, "No pointer here", false}));
    deliverFrames(now(), 0, 3);
    EXPECT_TRUE(stop().metadata.cursorPositions.empty());
}

// A disk about to fill up ends the recording at once, as a stop would, and says so; the movie keeps
// what was recorded and closes properly.
TEST_F(ScriptedRecorderTest, ADiskAboutToFillUpEndsTheRecordingAndKeepsTheMovie) {
    started(RecorderChoice{.systemAudio = true});
    const Time t0 = now();
    deliverFrames(t0, 0, 30);
    desktop_.freeSpace = ScreenRecorder::kLowFreeSpace - 1;
    // The disk is looked at once a second of frames: at frame 60.
    deliverFrames(t0, 30, 45);
    ASSERT_TRUE(awaitInterruptions(1));
    const RecordingInterruption expected{RecordingInterruption::Source::diskSpace,
                                         "Only 62 MB left on the disk of " + folder_.string(), true};
    EXPECT_EQ(interruptions()[0], expected);
    RecordingResult result = stop();

    EXPECT_EQ(result.interruption, expected);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.stats.writerStatus, media::WriterStatus::completed);
    EXPECT_EQ(result.stats.framesOffered, 61) << "nothing is taken after the frame that found the disk full";
    EXPECT_TRUE(desktop_.stream->stopped());
    EXPECT_TRUE(desktop_.systemAudio->stopped());
    EXPECT_EQ(media::test::videoPacketTimes(movie()).size(), static_cast<size_t>(result.stats.framesWritten));
    EXPECT_EQ(interruptions().size(), 1u) << "reported once";
}

// A small file system of its own, mounted over a folder for the test's length; none without the right
// to mount.
class SmallDisk {
  public:
    SmallDisk(const std::filesystem::path& folder, const char* size) : folder_(folder) {
        const std::string options = std::string("size=") + size;
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

  private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

// A writer that fails (here on a full disk that did not say it was filling up) ends the recording at
// once and says why; the stop reports it, and what was written before stays.
TEST_F(ScriptedRecorderTest, AWriterThatFailsEndsTheRecordingAtOnceAndIsReported) {
    SmallDisk disk(folder_, "16k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a file system here";
    desktop_.freeSpace.reset();
    started();
    const Time t0 = now();
    // Pictures that change every frame, so that the movie soon outgrows the disk.
    for (int i = 0; i < 1200 && interruptions().empty(); ++i) {
        desktop_.stream->deliver(t0 + Time{i, 60}, capture::FrameStatus::complete,
                                 static_cast<uint32_t>(i * 0x0F1D37) & 0xFFFFFF);
        desktop_.stream->flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(awaitInterruptions(1)) << "the writer never failed";
    EXPECT_EQ(interruptions()[0].source, RecordingInterruption::Source::writer);
    EXPECT_TRUE(interruptions()[0].endedRecording);
    EXPECT_NE(interruptions()[0].reason.find("No space left on device"), std::string::npos)
        << interruptions()[0].reason;
    RecordingResult result = stop();

    EXPECT_EQ(result.interruption, interruptions()[0]);
    EXPECT_EQ(result.stats.writerStatus, media::WriterStatus::failed);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind(), TamrixError::Kind::assetWriterFailed);
    EXPECT_TRUE(std::filesystem::exists(movie())) << "what was written stays";
    EXPECT_TRUE(
        log_.has(QtCriticalMsg, "Asset writer failed, ending the recording: " + interruptions()[0].reason));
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
    std::future<RecordingResult> stopping = recorder_->stopCapture();
    EXPECT_EQ(stopping.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_TRUE(desktop_.stream->stopped()) << "the sources stop first";
    EXPECT_FALSE(log_.has(QtInfoMsg, "Asset writer finished, status: 2"));
    release.set_value();
    const RecordingStats stats = stopping.get().stats;
    EXPECT_EQ(stats.writerStatus, media::WriterStatus::completed);
    EXPECT_EQ(media::test::videoPacketTimes(movie()).size(), static_cast<size_t>(stats.framesWritten));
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
