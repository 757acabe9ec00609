#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace tamrix {

class RecordingFlow;

// Shown while recording: the red dot, the elapsed time and Stop.
class RecordingBar : public QWidget {
    Q_OBJECT

  public:
    explicit RecordingBar(RecordingFlow& flow, QWidget* parent = nullptr);
    QLabel* timeLabel() const { return time_; }
    QPushButton* stopButton() const { return stop_; }

  private:
    QLabel* time_;
    QPushButton* stop_;
};

} // namespace tamrix
