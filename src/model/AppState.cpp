#include "model/AppState.h"

#include "model/ClickNormalization.h"
#include "model/RecordingName.h"
#include "model/SegmentOperations.h"

#include <QFile>
#include <QStandardPaths>
#include <system_error>

namespace tamrix {

namespace {

// Stores the value; true when it differs from the old one (the old one is compared first).
template <typename T> bool assign(T& field, T value) {
    const bool changed = !(field == value);
    field = std::move(value);
    return changed;
}

} // namespace

AppState::AppState(std::uint32_t mainDisplayID, QObject* parent)
    : QObject(parent), selectedDisplayID_(mainDisplayID), recordingName_(defaultRecordingName()) {}

AppState::~AppState() = default;

void AppState::setPhase(AppPhase phase) {
    if (assign(phase_, phase)) emit phaseChanged();
}

void AppState::setSelectedRect(CodableRect rect) {
    if (assign(selectedRect_, rect)) emit selectedRectChanged();
}

void AppState::setSelectedDisplayID(std::uint32_t displayID) {
    if (assign(selectedDisplayID_, displayID)) emit selectedDisplayIDChanged();
}

void AppState::setRecordingURL(std::optional<std::filesystem::path> url) {
    if (assign(recordingURL_, std::move(url))) emit recordingURLChanged();
}

void AppState::setMetadata(std::optional<RecordingMetadata> metadata) {
    metadata_ = std::move(metadata);
    emit metadataChanged();
}

void AppState::setError(std::optional<TamrixError> error) {
    error_ = std::move(error);
    emit errorChanged();
}

void AppState::setShowError(bool show) {
    if (assign(showError_, show)) emit showErrorChanged();
}

void AppState::setCaptureMode(CaptureMode mode) {
    if (assign(captureMode_, mode)) emit captureModeChanged();
}

void AppState::setSelectedWindow(std::optional<SelectedWindow> window) {
    if (assign(selectedWindow_, std::move(window))) emit selectedWindowChanged();
}

void AppState::setSystemAudioEnabled(bool enabled) {
    if (assign(systemAudioEnabled_, enabled)) emit systemAudioEnabledChanged();
}

void AppState::setMicrophoneAudioEnabled(bool enabled) {
    if (assign(microphoneAudioEnabled_, enabled)) emit microphoneAudioEnabledChanged();
}

void AppState::setWebcamEnabled(bool enabled) {
    if (assign(webcamEnabled_, enabled)) emit webcamEnabledChanged();
}

void AppState::setWebcamPosition(WebcamPosition position) {
    if (assign(webcamPosition_, position)) emit webcamPositionChanged();
}

void AppState::setWebcamSize(double size) {
    if (assign(webcamSize_, size)) emit webcamSizeChanged();
}

void AppState::setCanvasAspectRatio(CanvasAspectRatio ratio) {
    if (assign(canvasAspectRatio_, ratio)) emit canvasAspectRatioChanged();
}

void AppState::setBackgroundSettings(BackgroundSettings settings) {
    if (assign(backgroundSettings_, std::move(settings))) emit backgroundSettingsChanged();
}

void AppState::setBackgroundType(BackgroundType type) {
    backgroundSettings_.type = std::move(type);
    emit backgroundSettingsChanged();
}

void AppState::setSegments(std::vector<TimelineSegment> segments) {
    if (assign(segments_, std::move(segments))) emit segmentsChanged();
}

void AppState::setSelectedSegmentID(std::optional<Uuid> id) {
    if (assign(selectedSegmentID_, id)) emit selectedSegmentIDChanged();
}

void AppState::setCursorScale(double scale) {
    if (assign(cursorScale_, scale)) emit cursorScaleChanged();
}

void AppState::setEditableClickEvents(std::vector<ClickEvent> clicks) {
    if (assign(editableClickEvents_, std::move(clicks))) emit editableClickEventsChanged();
}

void AppState::normalizeEditableClickEvents(double duration) {
    normalizeClickEvents(editableClickEvents_, duration);
    emit editableClickEventsChanged();
}

void AppState::editEditableClickEvents(const std::function<void(std::vector<ClickEvent>&)>& edit) {
    edit(editableClickEvents_);
    emit editableClickEventsChanged();
}

void AppState::setSelectedClickID(std::optional<Uuid> id) {
    if (assign(selectedClickID_, id)) emit selectedClickIDChanged();
}

void AppState::setRecordingName(std::string name) {
    if (assign(recordingName_, std::move(name))) emit recordingNameChanged();
}

void AppState::setProjectURL(std::optional<std::filesystem::path> url) {
    if (assign(projectURL_, std::move(url))) emit projectURLChanged();
}

void AppState::setMainWindow(QWidget* window) {
    if (assign(mainWindow_, window)) emit mainWindowChanged();
}

void AppState::setOverlayWindow(SelectionOverlayWindow* window) {
    if (assign(overlayWindow_, window)) emit overlayWindowChanged();
}

void AppState::setRecorder(std::shared_ptr<ScreenRecorder> recorder) {
    if (assign(recorder_, std::move(recorder))) emit recorderChanged();
}

void AppState::presentError(TamrixError error) {
    setError(std::move(error));
    setShowError(true);
}

void AppState::resetForNewRecording() {
    setPhase(AppPhase::idle());
    setSelectedRect(CodableRect{});
    setSelectedWindow(std::nullopt);
    setRecordingURL(std::nullopt);
    setMetadata(std::nullopt);
    setSegments({TimelineSegment{}});
    setSelectedSegmentID(std::nullopt);
    setEditableClickEvents({});
    setSelectedClickID(std::nullopt);
    // A new recording starts at 2x, unlike the 3x of a fresh start.
    setCursorScale(2.0);
    setCanvasAspectRatio(CanvasAspectRatio::automatic);
    setWebcamPosition(WebcamPosition::bottomRight);
    setWebcamSize(0.2);
    setProjectURL(std::nullopt);
}

void AppState::splitSegment(double fraction) {
    if (!tamrix::splitSegment(segments_, fraction)) return;
    emit segmentsChanged();
    setSelectedSegmentID(std::nullopt);
}

void AppState::deleteSegment(const Uuid& id) {
    if (!tamrix::deleteSegment(segments_, id)) return;
    emit segmentsChanged();
    if (selectedSegmentID_ == id) setSelectedSegmentID(std::nullopt);
}

void AppState::setSegmentSpeed(const Uuid& id, double speed) {
    if (tamrix::setSegmentSpeed(segments_, id, speed)) emit segmentsChanged();
}

std::filesystem::path AppState::makeRecordingDirectory() {
    // /tmp is often a RAM-backed tmpfs cleared at boot, too small and too short-lived for a recording:
    // only a TMPDIR the user chose is used, else the user's cache folder.
    const QString tmp = qEnvironmentVariable("TMPDIR");
    const std::filesystem::path base =
        !tmp.isEmpty()
            ? std::filesystem::path(QFile::encodeName(tmp).toStdString())
            : std::filesystem::path(
                  QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                      .toStdString()) /
                  "tamrix";
    const std::filesystem::path folder = base / "Tamrix" / Uuid::random().toString();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

} // namespace tamrix
