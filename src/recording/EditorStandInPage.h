#pragma once

#include "recording/EditorContainer.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tamrix {

// A plain editor page until the real editor lands: the recording's name and the four commands, the
// exports with their default settings.
class EditorStandInPage : public QWidget {
    Q_OBJECT

  public:
    explicit EditorStandInPage(const EditorInputs& inputs, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return name_; }
    QPushButton* newRecordingButton() const { return newRecording_; }
    QPushButton* openButton() const { return open_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* exportMp4Button() const { return exportMp4_; }
    QPushButton* exportGifButton() const { return exportGif_; }
    QProgressBar* progressBar() const { return progress_; }

  private:
    void updatePhase();

    AppState& appState_;
    QLabel* name_;
    QPushButton* newRecording_;
    QPushButton* open_;
    QPushButton* save_;
    QPushButton* exportMp4_;
    QPushButton* exportGif_;
    QProgressBar* progress_;
};

} // namespace tamrix
