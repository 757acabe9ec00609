#pragma once

#include "model/AppPhase.h"
#include "model/BackgroundSettings.h"
#include "model/CanvasAspectRatio.h"
#include "model/CaptureMode.h"
#include "model/ClickEvent.h"
#include "model/CodableRect.h"
#include "model/RecordingMetadata.h"
#include "model/SelectedWindow.h"
#include "model/TamrixError.h"
#include "model/TimelineSegment.h"
#include "model/Uuid.h"
#include "model/WebcamPosition.h"

#include <QObject>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tamrix {

class ScreenRecorder;
class SelectionOverlayWindow;

// The one observable application object: the phase of the main window, the capture choices,
// the current recording and every editor setting and edit. Lives on the main thread.
//
// Each property has a getter, a setter and a change signal without arguments. A setter stores
// the value and signals only when it differs from the old one, except `metadata` and `error`,
// which signal on every write. The in-place edits (segment operations, normalising or editing
// the click list, replacing the background's type) signal on every edit.
//
// File locations are std::filesystem::path throughout the model; text is UTF-8 std::string.
class AppState : public QObject {
    Q_OBJECT

  public:
    // The main display cannot be known to the model; the application passes it in.
    explicit AppState(std::uint32_t mainDisplayID = 0, QObject* parent = nullptr);
    ~AppState() override;

    const AppPhase& phase() const { return phase_; }
    void setPhase(AppPhase phase);

    // The chosen capture area, in points.
    const CodableRect& selectedRect() const { return selectedRect_; }
    void setSelectedRect(CodableRect rect);

    std::uint32_t selectedDisplayID() const { return selectedDisplayID_; }
    void setSelectedDisplayID(std::uint32_t displayID);

    // The screen recording movie.
    const std::optional<std::filesystem::path>& recordingURL() const { return recordingURL_; }
    void setRecordingURL(std::optional<std::filesystem::path> url);

    const std::optional<RecordingMetadata>& metadata() const { return metadata_; }
    void setMetadata(std::optional<RecordingMetadata> metadata);

    const std::optional<TamrixError>& error() const { return error_; }
    void setError(std::optional<TamrixError> error);

    bool showError() const { return showError_; }
    void setShowError(bool show);

    CaptureMode captureMode() const { return captureMode_; }
    void setCaptureMode(CaptureMode mode);

    const std::optional<SelectedWindow>& selectedWindow() const { return selectedWindow_; }
    void setSelectedWindow(std::optional<SelectedWindow> window);

    bool systemAudioEnabled() const { return systemAudioEnabled_; }
    void setSystemAudioEnabled(bool enabled);

    bool microphoneAudioEnabled() const { return microphoneAudioEnabled_; }
    void setMicrophoneAudioEnabled(bool enabled);

    bool webcamEnabled() const { return webcamEnabled_; }
    void setWebcamEnabled(bool enabled);

    WebcamPosition webcamPosition() const { return webcamPosition_; }
    void setWebcamPosition(WebcamPosition position);

    // Size fraction of the webcam bubble.
    double webcamSize() const { return webcamSize_; }
    void setWebcamSize(double size);

    CanvasAspectRatio canvasAspectRatio() const { return canvasAspectRatio_; }
    void setCanvasAspectRatio(CanvasAspectRatio ratio);

    const BackgroundSettings& backgroundSettings() const { return backgroundSettings_; }
    void setBackgroundSettings(BackgroundSettings settings);
    // Replaces only the type, in place: signals on every call.
    void setBackgroundType(BackgroundType type);

    const std::vector<TimelineSegment>& segments() const { return segments_; }
    void setSegments(std::vector<TimelineSegment> segments);

    const std::optional<Uuid>& selectedSegmentID() const { return selectedSegmentID_; }
    void setSelectedSegmentID(std::optional<Uuid> id);

    // Magnification of the drawn cursor.
    double cursorScale() const { return cursorScale_; }
    void setCursorScale(double scale);

    // The zooms of the editor.
    const std::vector<ClickEvent>& editableClickEvents() const { return editableClickEvents_; }
    void setEditableClickEvents(std::vector<ClickEvent> clicks);
    // Normalises the click list in place for a video of `duration` seconds; signals every time.
    void normalizeEditableClickEvents(double duration);
    // Edits the click list in place (append, remove); signals every time.
    void editEditableClickEvents(const std::function<void(std::vector<ClickEvent>&)>& edit);

    const std::optional<Uuid>& selectedClickID() const { return selectedClickID_; }
    void setSelectedClickID(std::optional<Uuid> id);

    // Base name of the project package.
    const std::string& recordingName() const { return recordingName_; }
    void setRecordingName(std::string name);

    // The open or last saved project package.
    const std::optional<std::filesystem::path>& projectURL() const { return projectURL_; }
    void setProjectURL(std::optional<std::filesystem::path> url);

    // Held, not owned: the window and the overlay belong to the Qt object tree.
    QWidget* mainWindow() const { return mainWindow_; }
    void setMainWindow(QWidget* window);

    SelectionOverlayWindow* overlayWindow() const { return overlayWindow_; }
    void setOverlayWindow(SelectionOverlayWindow* window);

    // The running capture engine, kept alive while it runs.
    const std::shared_ptr<ScreenRecorder>& recorder() const { return recorder_; }
    void setRecorder(std::shared_ptr<ScreenRecorder> recorder);

    // Stores the error and raises the alert flag.
    void presentError(TamrixError error);

    // Returns the editor state to that of a fresh start; keeps the capture choices, the
    // background, the recording name, the error and the window references.
    void resetForNewRecording();

    // Splits the segment that holds the source fraction; clears the segment selection when it did.
    void splitSegment(double fraction);
    // Removes the segment (never the last one) and clears its selection.
    void deleteSegment(const Uuid& id);
    void setSegmentSpeed(const Uuid& id, double speed);

    // A new folder for one recording: "$TMPDIR/Tamrix/<UUID>" when TMPDIR is set, else
    // "$XDG_CACHE_HOME/tamrix/Tamrix/<UUID>" (~/.cache when unset). A folder that cannot
    // be created is not reported here: the first write into it fails and reports instead.
    static std::filesystem::path makeRecordingDirectory();

  signals:
    void phaseChanged();
    void selectedRectChanged();
    void selectedDisplayIDChanged();
    void recordingURLChanged();
    void metadataChanged();
    void errorChanged();
    void showErrorChanged();
    void captureModeChanged();
    void selectedWindowChanged();
    void systemAudioEnabledChanged();
    void microphoneAudioEnabledChanged();
    void webcamEnabledChanged();
    void webcamPositionChanged();
    void webcamSizeChanged();
    void canvasAspectRatioChanged();
    void backgroundSettingsChanged();
    void segmentsChanged();
    void selectedSegmentIDChanged();
    void cursorScaleChanged();
    void editableClickEventsChanged();
    void selectedClickIDChanged();
    void recordingNameChanged();
    void projectURLChanged();
    void mainWindowChanged();
    void overlayWindowChanged();
    void recorderChanged();

  private:
    AppPhase phase_;
    CodableRect selectedRect_;
    std::uint32_t selectedDisplayID_;
    std::optional<std::filesystem::path> recordingURL_;
    std::optional<RecordingMetadata> metadata_;
    std::optional<TamrixError> error_;
    bool showError_ = false;
    CaptureMode captureMode_ = CaptureMode::area;
    std::optional<SelectedWindow> selectedWindow_;
    bool systemAudioEnabled_ = true;
    bool microphoneAudioEnabled_ = false;
    bool webcamEnabled_ = false;
    WebcamPosition webcamPosition_ = WebcamPosition::bottomRight;
    double webcamSize_ = 0.2;
    CanvasAspectRatio canvasAspectRatio_ = CanvasAspectRatio::automatic;
    BackgroundSettings backgroundSettings_;
    std::vector<TimelineSegment> segments_{TimelineSegment{}};
    std::optional<Uuid> selectedSegmentID_;
    double cursorScale_ = 3.0;
    std::vector<ClickEvent> editableClickEvents_;
    std::optional<Uuid> selectedClickID_;
    std::string recordingName_;
    std::optional<std::filesystem::path> projectURL_;
    QWidget* mainWindow_ = nullptr;
    SelectionOverlayWindow* overlayWindow_ = nullptr;
    std::shared_ptr<ScreenRecorder> recorder_;
};

} // namespace tamrix
