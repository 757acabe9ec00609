#include "recording/RecordingFlow.h"

#include "EventLoopWait.h"
#include "RecorderFakes.h"
#include "RecorderTestSupport.h"
#include "model/AppState.h"
#include "platform/capture/MonotonicClock.h"
#include "recording/MainWindow.h"
#include "recording/PermissionService.h"
#include "recording/ScreenRecorder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace tamrix::test {
namespace {

using Kind = AppPhase::Kind;
namespace fs = std::filesystem;

// A flow on the scripted desktop whose recording folders land in this test's folder.
class RecordingFlowTest : public RecordingFolderTest {
  public:
    void SetUp() override {
        RecordingFolderTest::SetUp();
        if (const char* old = std::getenv("TMPDIR")) oldTmp_ = old;
        setenv("TMPDIR", folder_.c_str(), 1);
        screen_ = desktop::Screen{kDisplayID, desktop::Rect{0, 0, 640, 360}, 1.0, "SCRIPTED-1", true};
        desktop_.content.windows = {
            capture::Window{4242, desktop::Rect{100, 50, 320, 200}, std::string("Notes"),
                            capture::RunningApplication{"org.example.notes", "Notes", 1}, true}};
        FlowScreens screens{[this] { return mainScreen_; }, [this] { return std::vector{screen_}; }};
        mainScreen_ = screen_;
        flow_ = std::make_unique<RecordingFlow>(appState_, desktop_.services(), screens);
        QObject::connect(&appState_, &AppState::phaseChanged,
                         [this] { phases_.push_back(appState_.phase().kind); });
        QObject::connect(flow_.get(), &RecordingFlow::recordingFinished, [this] { ++finished_; });
        QObject::connect(flow_.get(), &RecordingFlow::selectionOverlayRequested,
                         [this](const desktop::Screen& screen) { overlayScreens_.push_back(screen.id); });
    }
    void TearDown() override {
        flow_.reset();
        appState_.setRecorder(nullptr);
        if (oldTmp_.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTmp_.c_str(), 1);
        RecordingFolderTest::TearDown();
    }

    // Starts a recording in the mode, through the path the user takes.
    void record(CaptureMode mode) {
        appState_.setCaptureMode(mode);
        flow_->beginCapture();
        if (mode == CaptureMode::window) {
            ASSERT_TRUE(flow_->showWindowPicker());
            flow_->selectWindow(desktop_.content.windows[0]);
            EXPECT_FALSE(flow_->showWindowPicker());
        } else if (mode == CaptureMode::area) {
            ASSERT_TRUE(waitFor([&] { return !overlayScreens_.empty(); }));
            EXPECT_EQ(overlayScreens_, std::vector<uint32_t>{kDisplayID});
            flow_->areaSelected(CodableRect{10, 20, 300, 200}, kDisplayID);
        }
    }
    bool awaitStreamStart() {
        return waitFor([&] { return desktop_.stream->started(); });
    }
    void deliverFrames(int count) {
        const media::Time t0 = capture::MonotonicClock::now();
        for (int i = 0; i < count; ++i) {
            desktop_.stream->deliver(t0 + media::Time{i, 60});
            desktop_.stream->flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    fs::path recordingFolder() const {
        return appState_.recorder() ? appState_.recorder()->outputURL().parent_path() : fs::path();
    }
    bool settled() {
        return waitFor([&] { return finished_ > 0; });
    }

    RecorderLog log_;
    ScriptedDesktop desktop_;
    desktop::Screen screen_;
    std::optional<desktop::Screen> mainScreen_;
    AppState appState_{kDisplayID};
    std::unique_ptr<RecordingFlow> flow_;
    std::vector<Kind> phases_;
    std::vector<uint32_t> overlayScreens_;
    int finished_ = 0;
    std::string oldTmp_;
};

TEST_F(RecordingFlowTest, EachModeGoesFromTheRecordButtonToTheEditor) {
    const struct {
        CaptureMode mode;
        std::vector<Kind> phases;
        CodableRect rect;
    } cases[] = {
        {CaptureMode::screen, {Kind::recording, Kind::previewing}, {0, 0, 640, 360}},
        {CaptureMode::window, {Kind::recording, Kind::previewing}, {100, 50, 320, 200}},
        {CaptureMode::area, {Kind::selecting, Kind::recording, Kind::previewing}, {10, 20, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        phases_.clear();
        finished_ = 0;
        desktop_.stream = std::make_shared<StreamScript>();
        appState_.setPhase(AppPhase::idle());
        phases_.clear();
        record(c.mode);
        ASSERT_TRUE(awaitStreamStart());
        EXPECT_EQ(appState_.selectedRect(), c.rect);
        EXPECT_EQ(appState_.selectedDisplayID(), kDisplayID);
        deliverFrames(6);
        flow_->stopRecording();
        ASSERT_TRUE(settled());
        EXPECT_EQ(phases_, c.phases);
        const fs::path folder = recordingFolder();
        EXPECT_EQ(folder.parent_path(), folder_ / "Tamrix");
        EXPECT_TRUE(fs::exists(folder / "metadata.json"));
        EXPECT_EQ(appState_.recordingURL(), folder / "recording.mov");
        ASSERT_TRUE(appState_.metadata());
        ASSERT_EQ(appState_.segments().size(), 1u);
        EXPECT_EQ(appState_.segments()[0].startFraction, 0.0);
        EXPECT_EQ(appState_.segments()[0].endFraction, 1.0);
        EXPECT_FALSE(appState_.selectedSegmentID());
        EXPECT_FALSE(appState_.showError());
        if (c.mode == CaptureMode::window) {
            ASSERT_TRUE(appState_.selectedWindow());
            EXPECT_EQ(appState_.selectedWindow()->windowID, 4242u);
        }
    }
}

TEST_F(RecordingFlowTest, AFailedStartShowsItsCauseOnceAndReturnsToIdle) {
    const struct {
        const char* name;
        std::function<void(RecordingFlowTest&)> arrange;
        std::string text;
    } cases[] = {
        {"display gone", [](RecordingFlowTest& t) { t.mainScreen_->id = 99; },
         "Failed to start screen capture: Display not found"},
        {"stream refuses",
         [](RecordingFlowTest& t) {
             t.desktop_.stream->failStartWith("The X server has no MIT-SHM extension");
         },
         "Failed to start screen capture: The X server has no MIT-SHM extension"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mainScreen_ = screen_;
        desktop_.stream = std::make_shared<StreamScript>();
        finished_ = 0;
        phases_.clear();
        appState_.setShowError(false);
        c.arrange(*this);
        record(CaptureMode::screen);
        ASSERT_TRUE(settled());
        EXPECT_EQ(phases_, (std::vector{Kind::recording, Kind::idle}));
        ASSERT_TRUE(appState_.error());
        EXPECT_EQ(appState_.error()->errorDescription(), c.text);
        EXPECT_EQ(appState_.error()->recoverySuggestion(),
                  "Try selecting a different area or restarting the app.");
        EXPECT_TRUE(appState_.showError());
        // Nothing is undone: the folder and the recorder stay.
        EXPECT_TRUE(fs::is_directory(recordingFolder()));
        EXPECT_FALSE(fs::exists(recordingFolder() / "metadata.json"));
    }
}

TEST_F(RecordingFlowTest, AStopDuringAStartThatFailsIsDropped) {
    desktop_.stream->failStartWith("no stream");
    record(CaptureMode::screen);
    flow_->stopRecording(); // before the start has answered
    EXPECT_TRUE(flow_->isStopping());
    ASSERT_TRUE(settled());
    // Let anything still queued run: the editor must not open after the alert.
    drainEvents();
    EXPECT_EQ(phases_, (std::vector{Kind::recording, Kind::idle}));
    EXPECT_EQ(appState_.error()->kind(), TamrixError::Kind::captureStartFailed);
    EXPECT_FALSE(appState_.recordingURL());
    EXPECT_FALSE(fs::exists(recordingFolder() / "metadata.json"));
    EXPECT_EQ(finished_, 1);
}

TEST_F(RecordingFlowTest, AStopDuringAStartRunsOnceTheStartSucceeds) {
    record(CaptureMode::screen);
    flow_->stopRecording();
    flow_->stopRecording(); // a second Stop changes nothing
    ASSERT_TRUE(settled());
    EXPECT_TRUE(desktop_.stream->stopped());
    // Stopped before any frame: the engine removed the empty movie, so there is nothing to edit.
    EXPECT_EQ(phases_, (std::vector{Kind::recording, Kind::idle}));
    ASSERT_TRUE(appState_.error());
    EXPECT_EQ(appState_.error()->kind(), TamrixError::Kind::noRecordingData);
    EXPECT_EQ(appState_.error()->recoverySuggestion(),
              "Record a screen capture first before previewing or exporting.");
    EXPECT_FALSE(appState_.recordingURL());
    EXPECT_EQ(finished_, 1);
}

TEST_F(RecordingFlowTest, ASecondStopWhileStoppingIsIgnored) {
    record(CaptureMode::screen);
    ASSERT_TRUE(awaitStreamStart());
    ASSERT_TRUE(waitFor([&] { return !flow_->isStopping() && desktop_.stream->started(); }));
    deliverFrames(6);
    flow_->stopRecording();
    flow_->stopRecording();
    ASSERT_TRUE(settled());
    drainEvents();
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(phases_, (std::vector{Kind::recording, Kind::previewing}));
}

TEST_F(RecordingFlowTest, AStreamThatEndsByItselfEndsTheRecordingAsAStop) {
    record(CaptureMode::window);
    ASSERT_TRUE(awaitStreamStart());
    deliverFrames(6);
    desktop_.stream->reportStop("The window went away");
    ASSERT_TRUE(settled());
    EXPECT_EQ(phases_, (std::vector{Kind::recording, Kind::previewing}));
    EXPECT_TRUE(fs::exists(recordingFolder() / "metadata.json"));
    EXPECT_TRUE(fs::exists(recordingFolder() / "recording.mov"));
}

TEST_F(RecordingFlowTest, SelectionEndsInIdleWhicheverWayItIsLeft) {
    appState_.setCaptureMode(CaptureMode::area);
    flow_->beginCapture();
    ASSERT_TRUE(waitFor([&] { return !overlayScreens_.empty(); }));
    flow_->areaSelectionCancelled();
    EXPECT_EQ(appState_.phase().kind, Kind::idle);

    int closes = 0;
    QObject::connect(flow_.get(), &RecordingFlow::selectionOverlayCloseRequested, [&] { ++closes; });
    mainScreen_.reset(); // no screen: the bar waits for Cancel
    flow_->beginCapture();
    drainEvents();
    EXPECT_EQ(appState_.phase().kind, Kind::selecting);
    EXPECT_EQ(overlayScreens_.size(), 1u);
    flow_->cancelSelection();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(appState_.phase().kind, Kind::idle);
    EXPECT_FALSE(appState_.recorder());
}

TEST_F(RecordingFlowTest, TheScreenModeWithoutAScreenDoesNothing) {
    mainScreen_.reset();
    appState_.setCaptureMode(CaptureMode::screen);
    flow_->beginCapture();
    EXPECT_TRUE(phases_.empty());
    EXPECT_FALSE(appState_.recorder());
}

} // namespace
} // namespace tamrix::test

namespace tamrix::test {
namespace {

TEST_F(RecordingFlowTest, ClosingTheWindowWhileRecordingFinishesTheRecordingFirst) {
    PermissionService permission([] { return true; });
    MainWindow window(appState_, permission, *flow_, new QLabel("editor"), MainWindow::Commands{});
    window.show();
    record(CaptureMode::screen);
    ASSERT_TRUE(awaitStreamStart());
    deliverFrames(6);
    QCloseEvent close;
    QCoreApplication::sendEvent(&window, &close);
    EXPECT_FALSE(close.isAccepted()); // the window stays until the recording is finished
    ASSERT_TRUE(settled());
    EXPECT_TRUE(fs::exists(recordingFolder() / "recording.mov"));
    EXPECT_TRUE(fs::exists(recordingFolder() / "metadata.json"));
}

} // namespace
} // namespace tamrix::test
