#pragma once

#include <QPointer>
#include <QWidget>
#include <string_view>

class QLabel;
class QToolButton;

namespace tamrix {

class PlayerTimeObserver;

// The playback row under the preview: playhead time, skip back, play or pause, skip forward and the
// source duration. Holds no state: it shows the controller and forwards its buttons to it.
class TransportControls : public QWidget {
    Q_OBJECT

  public:
    static constexpr double skipSeconds = 5.0;

    // The editor owns the controller; the row follows it while both live.
    explicit TransportControls(PlayerTimeObserver& timeObserver, QWidget* parent = nullptr);

    QLabel* timeLabel() const { return time_; }
    QLabel* durationLabel() const { return duration_; }
    QToolButton* skipBackButton() const { return back_; }
    QToolButton* playPauseButton() const { return playPause_; }
    QToolButton* skipForwardButton() const { return forward_; }
    // The symbol the play/pause button shows: "pause.fill" while playing, else "play.fill".
    std::string_view playPauseSymbol() const { return playPauseSymbol_; }

  private:
    void updateTime();
    void updateDuration();
    void updatePlaying();

    QPointer<PlayerTimeObserver> timeObserver_;
    QLabel* time_;
    QLabel* duration_;
    QToolButton* back_;
    QToolButton* playPause_;
    QToolButton* forward_;
    std::string_view playPauseSymbol_;
};

} // namespace tamrix
