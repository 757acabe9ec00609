#pragma once

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace tamrix {

class AppState;
class CaptureBar;
class ErrorAlert;
class PermissionService;
class RecordingBar;
class RecordingFlow;
class SelectingBar;

// The one window: a bar while idle, selecting or recording, the editor while previewing or exporting.
// Only the page of the current phase is shown, so only its shortcuts fire and the window takes its size.
class MainWindow : public QWidget {
    Q_OBJECT

  public:
    struct Commands {
        std::function<void()> openProject;
        // Whether an export runs, and cancelling it when the user quits anyway.
        std::function<bool()> isExporting;
        std::function<void()> discardExport;
    };

    MainWindow(AppState& appState, PermissionService& permission, RecordingFlow& flow, QWidget* editorPage,
               Commands commands, QWidget* parent = nullptr);
    ~MainWindow() override;

    CaptureBar* captureBar() const { return captureBar_; }
    SelectingBar* selectingBar() const { return selectingBar_; }
    RecordingBar* recordingBar() const { return recordingBar_; }
    QWidget* editorPage() const { return editorPage_; }
    ErrorAlert* errorAlert() const { return alert_; }
    QWidget* currentPage() const;

    // Frames the window for the phase: a fixed bar, or the editor at 1200 x 800 centred.
    void resizeForPhase();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void showPageForPhase();

    AppState& appState_;
    PermissionService& permission_;
    RecordingFlow& flow_;
    Commands commands_;
    QVBoxLayout* layout_;
    CaptureBar* captureBar_;
    SelectingBar* selectingBar_;
    RecordingBar* recordingBar_;
    QWidget* editorPage_;
    ErrorAlert* alert_;
    bool quitAfterRecording_ = false;
};

} // namespace tamrix
