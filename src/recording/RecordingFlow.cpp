#include "recording/RecordingFlow.h"

#include "model/AppState.h"
#include "model/MetadataFile.h"
#include "model/RecordingName.h"
#include "model/TamrixError.h"
#include "recording/MainThreadDelivery.h"
#include "recording/ScreenRecorder.h"

#include <QTimer>
#include <filesystem>
#include <system_error>

namespace tamrix {

RecordingFlow::RecordingFlow(AppState& appState, CaptureServices services, FlowScreens screens,
                             QObject* parent)
    : QObject(parent), appState_(appState), services_(std::move(services)), screens_(std::move(screens)) {
    durationTimer_.setInterval(1000);
    connect(&durationTimer_, &QTimer::timeout, this, &RecordingFlow::tickDuration);
}

RecordingFlow::~RecordingFlow() = default;

void RecordingFlow::beginCapture() {
    switch (appState_.captureMode()) {
    case CaptureMode::screen: {
        std::optional<desktop::Screen> screen = screens_.mainScreen();
        if (!screen) return;
        appState_.setSelectedRect(CodableRect{0, 0, screen->frame.width, screen->frame.height});
        appState_.setSelectedDisplayID(screen->id);
        startRecording();
        return;
    }
    case CaptureMode::window:
        setShowWindowPicker(true);
        return;
    case CaptureMode::area:
        beginAreaSelection();
        return;
    }
}

void RecordingFlow::selectWindow(const capture::Window& window) {
    setShowWindowPicker(false);
    appState_.setSelectedWindow(
        SelectedWindow{window.windowID, window.title.value_or(""),
                       window.owningApplication ? window.owningApplication->applicationName : std::string()});
    appState_.setSelectedRect(
        CodableRect{window.frame.x, window.frame.y, window.frame.width, window.frame.height});
    // Screens and windows share the desktop's top-left space, so stacked displays compare right too.
    std::optional<std::uint32_t> display;
    for (const desktop::Screen& screen : screens_.screens()) {
        if (screen.frame.intersects(window.frame)) {
            display = screen.id;
            break;
        }
    }
    if (!display) {
        std::optional<desktop::Screen> main = screens_.mainScreen();
        display = main ? main->id : 0;
    }
    appState_.setSelectedDisplayID(*display);
    startRecording();
}

void RecordingFlow::windowPickerCancelled() {
    setShowWindowPicker(false);
}

void RecordingFlow::beginAreaSelection() {
    appState_.setPhase(AppPhase::selecting());
    QTimer::singleShot(0, this, &RecordingFlow::showSelectionOverlay);
}

void RecordingFlow::showSelectionOverlay() {
    if (appState_.phase().kind != AppPhase::Kind::selecting) return;
    std::optional<desktop::Screen> screen = screens_.mainScreen();
    if (!screen) return; // the selecting bar's Cancel leads back
    emit selectionOverlayRequested(*screen);
}

void RecordingFlow::areaSelected(CodableRect rect, std::uint32_t displayID) {
    appState_.setOverlayWindow(nullptr);
    appState_.setSelectedRect(rect);
    appState_.setSelectedDisplayID(displayID);
    startRecording();
}

void RecordingFlow::areaSelectionCancelled() {
    appState_.setOverlayWindow(nullptr);
    appState_.setPhase(AppPhase::idle());
}

void RecordingFlow::cancelSelection() {
    emit selectionOverlayCloseRequested();
    appState_.setOverlayWindow(nullptr);
    appState_.setPhase(AppPhase::idle());
}

void RecordingFlow::startRecording() {
    appState_.setPhase(AppPhase::recording());
    appState_.setRecordingName(defaultRecordingName());
    setRecordingDuration(0);
    const std::filesystem::path output = AppState::makeRecordingDirectory() / "recording.mov";
    auto recorder = std::make_shared<ScreenRecorder>(
        output, appState_.selectedRect(), appState_.selectedDisplayID(), appState_.captureMode(),
        appState_.selectedWindow(), appState_.systemAudioEnabled(), appState_.microphoneAudioEnabled(),
        appState_.webcamEnabled(), services_);
    ScreenRecorder* raw = recorder.get();
    auto post = mainThreadPoster(this);
    recorder->setInterruptionHandler([post, raw, this](const RecordingInterruption& interruption) {
        post([this, raw, interruption] { handleInterruption(raw, interruption); });
    });
    appState_.setRecorder(recorder);
    durationTimer_.start();
    starting_ = true;
    stopRequested_ = false;
    stopping_ = false;
    whenReady(recorder->startCapture(), this, [this, raw](std::future<void>& started) {
        std::exception_ptr error;
        try {
            started.get();
        } catch (...) {
            error = std::current_exception();
        }
        startFinished(raw, error);
    });
}

void RecordingFlow::startFinished(ScreenRecorder* recorder, std::exception_ptr error) {
    if (appState_.recorder().get() != recorder) return;
    starting_ = false;
    if (!error) {
        if (stopRequested_) finishRecording();
        return;
    }
    // A Stop pressed during a start that failed has nothing to stop.
    stopRequested_ = false;
    durationTimer_.stop();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        appState_.presentError(TamrixError::wrapping(TamrixError::Kind::captureStartFailed, e));
    } catch (...) {
        appState_.presentError(TamrixError::captureStartFailed("Unknown error"));
    }
    appState_.setPhase(AppPhase::idle());
    emit recordingFinished();
}

void RecordingFlow::tickDuration() {
    setRecordingDuration(recordingDuration_ + 1.0);
}

void RecordingFlow::stopRecording() {
    if (appState_.phase().kind != AppPhase::Kind::recording || isStopping()) return;
    durationTimer_.stop();
    if (starting_) {
        stopRequested_ = true;
        return;
    }
    finishRecording();
}

void RecordingFlow::finishRecording() {
    stopRequested_ = false;
    std::shared_ptr<ScreenRecorder> recorder = appState_.recorder();
    if (!recorder) return;
    stopping_ = true;
    ScreenRecorder* raw = recorder.get();
    whenReady(recorder->stopCapture(), this, [this, raw](std::future<RecordingResult>& stopped) {
        std::shared_ptr<ScreenRecorder> recorder = appState_.recorder();
        if (recorder.get() != raw) return;
        stopping_ = false;
        try {
            RecordingResult result = stopped.get();
            const std::filesystem::path movie = recorder->outputURL();
            std::error_code ignored;
            if (!std::filesystem::exists(movie, ignored)) {
                // The engine removes a movie without frames: there is nothing to edit.
                appState_.presentError(TamrixError::noRecordingData());
                appState_.setPhase(AppPhase::idle());
                emit recordingFinished();
                return;
            }
            writeMetadataFile(result.metadata, movie);
            if (result.error) {
                appState_.presentError(*result.error);
                appState_.setPhase(AppPhase::idle());
                emit recordingFinished();
                return;
            }
            appState_.setRecordingURL(movie);
            const double duration = result.metadata.endTime;
            appState_.setMetadata(std::move(result.metadata));
            appState_.setEditableClickEvents(appState_.metadata()->clickEvents);
            appState_.normalizeEditableClickEvents(duration);
            appState_.setSegments({TimelineSegment{}});
            appState_.setSelectedSegmentID(std::nullopt);
            appState_.setPhase(AppPhase::previewing());
        } catch (const std::exception& e) {
            appState_.presentError(TamrixError::wrapping(TamrixError::Kind::assetWriterFailed, e));
            appState_.setPhase(AppPhase::idle());
        }
        emit recordingFinished();
    });
}

void RecordingFlow::handleInterruption(ScreenRecorder* recorder, const RecordingInterruption& interruption) {
    if (appState_.recorder().get() != recorder) return;
    // A stream that ended by itself (the window closed, the X connection dropped) or a recording the
    // engine ended records nothing more: finish it as a Stop would.
    if (interruption.endedRecording || interruption.source == RecordingInterruption::Source::stream)
        stopRecording();
}

void RecordingFlow::setShowWindowPicker(bool shown) {
    if (shown == showWindowPicker_) return;
    showWindowPicker_ = shown;
    emit showWindowPickerChanged(shown);
}

void RecordingFlow::setRecordingDuration(double seconds) {
    if (seconds == recordingDuration_) return;
    recordingDuration_ = seconds;
    emit recordingDurationChanged(seconds);
}

} // namespace tamrix
