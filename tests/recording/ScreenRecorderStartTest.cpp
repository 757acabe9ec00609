#include "ScriptedRecorder.h"
#include "platform/capture/CaptureError.h"
#include "platform/media/MovieProbe.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace tamrix {
namespace {

using namespace test;

capture::Window windowOf(uint32_t id, desktop::Rect frame, std::optional<std::string> owner) {
    capture::Window window;
    window.windowID = id;
    window.frame = frame;
    window.title = "Window " + std::to_string(id);
    window.isOnScreen = true;
    if (owner) window.owningApplication = capture::RunningApplication{*owner, *owner, 1234};
    return window;
}

// How a start fails, and what the recording flow shows for it.
struct StartFailure {
    const char* name;
    std::function<void(ScriptedDesktop&, RecorderChoice&, const std::filesystem::path& folder)> arrange;
    const char* alert; // the description of the captureStartFailed the flow presents
};

class StartFailureTest : public ScriptedRecorderTest, public ::testing::WithParamInterface<StartFailure> {};

// A failed start reports its cause once, and leaves nothing running and no file being written.
TEST_P(StartFailureTest, ReportsTheCauseAndLeavesNothingRunning) {
    const StartFailure& failure = GetParam();
    RecorderChoice choice;
    failure.arrange(desktop_, choice, folder_);
    ScreenRecorder& recorder = make(choice);
    try {
        recorder.startCapture().get();
        FAIL() << "the start succeeded";
    } catch (const std::exception& error) {
        EXPECT_EQ(TamrixError::wrapping(TamrixError::Kind::captureStartFailed, error).errorDescription(),
                  failure.alert);
    }
    EXPECT_FALSE(std::filesystem::exists(movie())) << "no file keeps growing";
    auto running = [](const ScriptedSource& source) { return source.started() && !source.stopped(); };
    EXPECT_FALSE(running(*desktop_.pointer)) << "the tracker does not keep sampling";
    EXPECT_FALSE(desktop_.pointer->monitorStarted && !desktop_.pointer->monitorStopped);
    EXPECT_FALSE(running(*desktop_.stream));
    EXPECT_FALSE(running(*desktop_.systemAudio));
    EXPECT_FALSE(log_.has(QtInfoMsg, "Capture started"));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, StartFailureTest,
    ::testing::Values(
        StartFailure{"DisplayNotFound", [](auto&, auto& choice, auto&) { choice.displayID = 99; },
                     "Failed to start screen capture: Display not found"},
        StartFailure{"NoWindowSelected",
                     [](auto&, auto& choice, auto&) { choice.mode = CaptureMode::window; },
                     "Failed to start screen capture: No window selected"},
        StartFailure{"WindowGone",
                     [](auto&, auto& choice, auto&) {
                         choice.mode = CaptureMode::window;
                         choice.window = SelectedWindow{4242, "Gone", "Nobody"};
                     },
                     "Failed to start screen capture: Window not found"},
        StartFailure{
            "DesktopUnreadable",
            [](auto& desktop, auto&, auto&) { desktop.contentError = "Cannot open display \":99\""; },
            "Failed to start screen capture: Cannot open display \":99\""},
        StartFailure{"EmptyArea",
                     [](auto&, auto& choice, auto&) {
                         choice.mode = CaptureMode::area;
                         choice.captureRect = CodableRect{10, 10, 1, 1};
                     },
                     "Failed to start screen capture: Failed to write video: Failed to create writer"},
        StartFailure{"StreamRefused",
                     [](auto& desktop, auto& choice, auto&) {
                         choice.systemAudio = true;
                         desktop.stream->failStartWith("The X server has no MIT-SHM extension");
                     },
                     "Failed to start screen capture: The X server has no MIT-SHM extension"},
        StartFailure{"SystemAudioRefused",
                     [](auto& desktop, auto& choice, auto&) {
                         choice.systemAudio = true;
                         desktop.systemAudio->openError = "Cannot connect to the sound server";
                     },
                     "Failed to start screen capture: Cannot connect to the sound server"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ScriptedRecorderTest, AWriterThatCannotStartFailsWithItsReason) {
    const std::filesystem::path missing = folder_ / "missing" / "recording.mov";
    recorder_ = std::make_unique<ScreenRecorder>(missing, CodableRect{0, 0, 640, 360}, kDisplayID,
                                                 CaptureMode::screen, std::nullopt, false, false, false,
                                                 desktop_.services());
    try {
        recorder_->startCapture().get();
        FAIL() << "the start succeeded";
    } catch (const TamrixError& error) {
        EXPECT_EQ(error.kind(), TamrixError::Kind::assetWriterFailed);
        EXPECT_NE(error.detail().find("No such file or directory"), std::string::npos) << error.detail();
    }
    EXPECT_FALSE(desktop_.pointer->started()) << "the writer starts before the tracker";
}

struct ModeCase {
    const char* name;
    RecorderChoice choice;
    capture::ContentFilter::Kind kind;
    size_t excluded;
    std::optional<desktop::Rect> sourceRect;
    int width;
    int height;
    desktop::Point cursorOrigin;
};

class StreamSetUpTest : public ScriptedRecorderTest, public ::testing::WithParamInterface<ModeCase> {
  protected:
    void SetUp() override {
        ScriptedRecorderTest::SetUp();
        // A display of 1512 x 982 points at scale 2, right of another one, with a window of ours, one
        // of another program and one that names no program.
        desktop_.setDisplay(1512, 982, 2.0);
        desktop_.content.displays[0].frame.x = 1920;
        desktop_.content.windows = {windowOf(11, {1950, 40, 300, 200}, capture::kOwnApplicationIdentifier),
                                    windowOf(12, {2000, 100, 801.5, 600.4}, "org.example.Editor"),
                                    windowOf(13, {2100, 300, 50, 50}, std::nullopt)};
    }
};

TEST_P(StreamSetUpTest, AsksTheStreamForTheComputedSizeWithoutOurWindows) {
    const ModeCase& c = GetParam();
    started(c.choice);
    const StreamScript& stream = *desktop_.stream;
    EXPECT_EQ(stream.filter.kind, c.kind);
    EXPECT_EQ(stream.filter.excludedWindows.size(), c.excluded);
    if (c.excluded) {
        EXPECT_EQ(stream.filter.excludedWindows[0].windowID, 11u);
    }
    if (c.kind == capture::ContentFilter::Kind::window) {
        ASSERT_TRUE(stream.filter.window);
        EXPECT_EQ(stream.filter.window->windowID, 12u);
    }
    EXPECT_EQ(stream.configuration.sourceRect, c.sourceRect);
    EXPECT_EQ(stream.configuration.width, c.width);
    EXPECT_EQ(stream.configuration.height, c.height);
    EXPECT_EQ(stream.configuration.minimumFrameInterval, (media::Time{1, 60}));
    // Converted frames, as many in flight as fit in 128 MiB (at least 8, at most half a second).
    EXPECT_EQ(stream.configuration.pixelFormat, media::PixelFormat::yuv420);
    const int64_t frameBytes = int64_t{c.width} * c.height * 3 / 2;
    EXPECT_GE(stream.configuration.queueDepth, 8);
    EXPECT_LE(stream.configuration.queueDepth, 30);
    if (stream.configuration.queueDepth > 8) {
        EXPECT_LE(stream.configuration.queueDepth * frameBytes, int64_t{128} << 20);
    }
    EXPECT_EQ(desktop_.pointer->origin, c.cursorOrigin);
    EXPECT_EQ(stop().metadata.displayScaleFactor, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, StreamSetUpTest,
                         ::testing::Values(ModeCase{"Screen",
                                                    {CaptureMode::screen, {0, 0, 1512, 982}},
                                                    capture::ContentFilter::Kind::display,
                                                    1,
                                                    std::nullopt,
                                                    3024,
                                                    1964,
                                                    {1920, 0}},
                                           ModeCase{"Area",
                                                    {CaptureMode::area, {100, 50, 333.7, 201}},
                                                    capture::ContentFilter::Kind::display,
                                                    1,
                                                    desktop::Rect{100, 50, 333.7, 201},
                                                    666,
                                                    402,
                                                    {2020, 50}},
                                           ModeCase{"Window",
                                                    {CaptureMode::window,
                                                     {2000, 100, 801.5, 600.4},
                                                     kDisplayID,
                                                     SelectedWindow{12, "Window 12", "org.example.Editor"}},
                                                    capture::ContentFilter::Kind::window,
                                                    0,
                                                    std::nullopt,
                                                    1602,
                                                    1200,
                                                    {2000, 100}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScriptedRecorderTest, LogsTheDisplayTheModeAndTheStart) {
    started(RecorderChoice{.systemAudio = true});
    stop();
    std::vector<std::string> texts;
    for (const LogLine& line : log_.lines())
        if (line.type == QtInfoMsg) texts.push_back(line.text);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Display: 640x360, captureRect: (0.0, 0.0, 640.0, 360.0)");
    EXPECT_EQ(texts[1], "Capturing screen: 640x360, systemAudio: true, mic: false");
    EXPECT_EQ(texts[2], "Capture started");
}

// An area must show some of its display, and no rectangle may hold a value that is not finite.
TEST_F(ScriptedRecorderTest, AnAreaOffTheDisplayOrANonFiniteRectangleIsAnInvalidSelection) {
    const double nan = std::nan(""), infinity = std::numeric_limits<double>::infinity();
    for (const RecorderChoice& choice : {
             RecorderChoice{CaptureMode::area, {5000, 5000, 400, 300}},
             RecorderChoice{CaptureMode::area, {-400, 0, 400, 300}}, // ends where the display begins
             RecorderChoice{CaptureMode::area, {640, 100, 50, 50}},  // begins where it ends
             RecorderChoice{CaptureMode::area, {nan, 0, 100, 100}},
             RecorderChoice{CaptureMode::area, {0, 0, infinity, 100}},
             RecorderChoice{CaptureMode::screen, {0, 0, 640, nan}},
         }) {
        SCOPED_TRACE(std::string(rawValue(choice.mode)) + " " + std::to_string(choice.captureRect.x) + ", " +
                     std::to_string(choice.captureRect.y) + ", " + std::to_string(choice.captureRect.width) +
                     " x " + std::to_string(choice.captureRect.height));
        ScreenRecorder& recorder = make(choice);
        try {
            recorder.startCapture().get();
            ADD_FAILURE() << "the start succeeded";
        } catch (const TamrixError& error) {
            EXPECT_EQ(error.kind(), TamrixError::Kind::invalidSelection);
        }
        EXPECT_FALSE(std::filesystem::exists(movie()));
        EXPECT_FALSE(desktop_.stream->started());
    }
    // An area that shows only part of its display is taken.
    started(RecorderChoice{CaptureMode::area, {600, 300, 100, 100}});
}

// A start needs room for a minute of the movie, and says what there is and what it needs.
TEST_F(ScriptedRecorderTest, AStartWithoutRoomForAMinuteOfMovieIsRefused) {
    desktop_.freeSpace = ScreenRecorder::kStartFreeSpace - 1;
    ScreenRecorder& recorder = make();
    try {
        recorder.startCapture().get();
        FAIL() << "the start succeeded";
    } catch (const TamrixError& error) {
        EXPECT_EQ(error.kind(), TamrixError::Kind::captureStartFailed);
        EXPECT_EQ(error.detail(),
                  "Not enough disk space: 374 MB free in " + folder_.string() + ", a recording needs 375 MB");
    }
    EXPECT_FALSE(std::filesystem::exists(movie()));
    EXPECT_FALSE(desktop_.stream->started());
    // A disk that cannot tell does not stop a recording.
    desktop_.freeSpace.reset();
    started();
}

TEST_F(ScriptedRecorderTest, WithoutAMicrophoneTheRecordingGoesOnWithoutItsTrack) {
    desktop_.microphone->available = false;
    started(RecorderChoice{.systemAudio = true, .microphone = true});
    EXPECT_TRUE(log_.has(QtCriticalMsg, "Microphone access denied, skipping mic recording"));
    EXPECT_FALSE(desktop_.microphone->started());
    const media::Time t0 = now();
    deliverFrames(t0, 0, 6);
    desktop_.systemAudio->deliver(t0, 4800);
    desktop_.systemAudio->flush();
    RecordingMetadata metadata = stop().metadata;
    EXPECT_TRUE(metadata.hasSystemAudio);
    EXPECT_FALSE(metadata.hasMicrophoneAudio);
    nlohmann::json probe = media::test::probeMovie(movie());
    ASSERT_TRUE(probe.contains("streams"));
    EXPECT_EQ(probe["streams"].size(), 2u) << "video and system audio only";
}

TEST_F(ScriptedRecorderTest, AMicrophoneThatCannotBeSetUpIsLoggedAndSkipped) {
    desktop_.microphone->openError = "No such source";
    started(RecorderChoice{.microphone = true});
    EXPECT_TRUE(log_.has(QtCriticalMsg, "Failed to set up microphone capture device"));
    EXPECT_FALSE(desktop_.microphone->started());
    deliverFrames(now(), 0, 3);
    EXPECT_FALSE(stop().metadata.hasMicrophoneAudio);
}

TEST_F(ScriptedRecorderTest, WebcamWithoutACameraLeavesNoWebcamMovie) {
    desktop_.camera->format.reset();
    started(RecorderChoice{.webcam = true});
    EXPECT_TRUE(
        log_.has(QtCriticalMsg, "Camera access denied or no camera available, skipping webcam recording"));
    deliverFrames(now(), 0, 3);
    RecordingMetadata metadata = stop().metadata;
    EXPECT_FALSE(metadata.hasWebcam);
    EXPECT_FALSE(std::filesystem::exists(webcamMovie()));
    EXPECT_TRUE(std::filesystem::exists(movie()));
}

TEST_F(ScriptedRecorderTest, StartsTheCameraAfterTheStreamAtItsOwnSize) {
    desktop_.camera->format = capture::CameraFormat{352, 288};
    started(RecorderChoice{.webcam = true});
    EXPECT_TRUE(log_.has(QtInfoMsg, "Webcam resolution: 352x288"));
    EXPECT_TRUE(desktop_.stream->started());
    EXPECT_TRUE(desktop_.camera->started());
    stop();
    EXPECT_TRUE(desktop_.camera->stopped());
}

} // namespace
} // namespace tamrix
