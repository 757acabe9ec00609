#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;
class QPushButton;

namespace tamrix {

class AppState;
class PermissionService;

// The idle bar: open a project, the capture mode, the three sources and the record button.
class CaptureBar : public QWidget {
    Q_OBJECT

  public:
    CaptureBar(AppState& appState, PermissionService& permission, std::function<void()> onRecord,
               std::function<void()> onOpenProject, QWidget* parent = nullptr);

    QPushButton* openProjectButton() const { return openProject_; }
    QToolButton* modeButton(int index) const { return modes_[index]; }
    QToolButton* systemAudioToggle() const { return systemAudio_; }
    QToolButton* microphoneToggle() const { return microphone_; }
    QToolButton* webcamToggle() const { return webcam_; }
    QToolButton* recordButton() const { return record_; }
    QLabel* permissionNote() const { return permissionNote_; }

  private:
    void updateToggles();
    void updatePermission();

    AppState& appState_;
    PermissionService& permission_;
    QPushButton* openProject_;
    QToolButton* modes_[3];
    QToolButton* systemAudio_;
    QToolButton* microphone_;
    QToolButton* webcam_;
    QToolButton* record_;
    QLabel* permissionNote_;
};

} // namespace tamrix
