#pragma once

// Qt first: moc, reading the model's headers before Qt's, fails on the standard library's <concepts>.
// clang-format off
#include <QWidget>
#include "render/ExportFormat.h"
#include "render/VideoExporter.h"
// clang-format on

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tamrix {

class AppState;
class ExportPopover;

// The bar across the top of the editor: the recording's name, the progress of a running export, the
// project commands and Export with its settings popover. It runs no command itself: each button calls
// back. Ctrl+O and Ctrl+S belong to the toolbar's window while the toolbar is shown.
class EditorToolbar : public QWidget {
    Q_OBJECT

  public:
    using Callback = std::function<void()>;

    // `onExport` runs after the popover has closed; it reads the choice from format() and resolution().
    EditorToolbar(AppState& appState, Callback onNewRecording, Callback onExport, Callback onSave,
                  Callback onOpenProject, QWidget* parent = nullptr);

    ExportFormat format() const;
    VideoExporter::ExportResolution resolution() const;

    bool isShowingExportPopover() const;
    void showExportPopover();
    // Closes the popover, then calls back, in the same turn.
    void confirmExport();

    QLineEdit* nameField() const { return name_; }
    QProgressBar* progressBar() const { return progressBar_; }
    QLabel* progressLabel() const { return progressLabel_; }
    QPushButton* openProjectButton() const { return openProject_; }
    QPushButton* saveProjectButton() const { return saveProject_; }
    QPushButton* newRecordingButton() const { return newRecording_; }
    QPushButton* exportButton() const { return export_; }
    ExportPopover* exportPopover() const { return popover_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void updatePhase();
    void updateName();

    AppState& appState_;
    Callback onNewRecording_;
    Callback onExport_;
    Callback onSave_;
    Callback onOpenProject_;
    QLineEdit* name_;
    QProgressBar* progressBar_;
    QLabel* progressLabel_;
    QPushButton* openProject_;
    QPushButton* saveProject_;
    QPushButton* newRecording_;
    QPushButton* export_;
    ExportPopover* popover_;
};

} // namespace tamrix
