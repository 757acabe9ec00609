#pragma once

// Qt first: moc, reading the model's headers before Qt's, fails on the standard library's <concepts>.
// clang-format off
#include <QObject>
#include "editor/PreviewPlayer.h"
#include "model/TimelineSegment.h"
// clang-format on

#include <memory>
#include <optional>
#include <vector>

namespace tamrix {

// Binds the preview player to the edit: publishes the playhead, the duration and whether it
// plays; plays the segments in order at their speeds, skipping what lies in none, and loops.
// Times are source seconds, fractions are of the source duration. Main thread only.
class PlayerTimeObserver : public QObject {
    Q_OBJECT

  public:
    explicit PlayerTimeObserver(QObject* parent = nullptr);
    ~PlayerTimeObserver() override;

    double currentTime() const { return currentTime_; }
    double duration() const { return duration_; }
    bool isPlaying() const { return isPlaying_; }
    std::optional<double> trimStartTime() const { return trimStartTime_; }
    std::optional<double> trimEndTime() const { return trimEndTime_; }
    const std::vector<TimelineSegment>& segments() const { return segments_; }

    // currentTime / duration, 0 while the duration is unknown.
    double progress() const;
    std::optional<TimelineSegment> currentSegment() const;

    // The editor owns the player; the observer holds it weakly.
    void attachPlayer(const std::shared_ptr<PreviewPlayer>& player);
    void detachPlayer();
    void setSegments(std::vector<TimelineSegment> segments);

    void togglePlayPause();
    void skipBackward(double seconds);
    void skipForward(double seconds);
    void seekToFraction(double fraction);

  signals:
    void currentTimeChanged();
    void durationChanged();
    void isPlayingChanged();
    void trimTimesChanged();
    void segmentsChanged();

  private:
    void setCurrentTime(double time);
    void setDuration(double duration);
    void setIsPlaying(bool playing);
    void handleTimeUpdate(double time);
    void enforceSegments(double time);
    void jumpToSegment(const TimelineSegment& segment);
    void restartFromBeginning();
    void seekThen(double seconds, std::function<void(bool)> completion);

    double currentTime_ = 0;
    double duration_ = 0;
    bool isPlaying_ = false;
    std::optional<double> trimEndTime_;
    std::optional<double> trimStartTime_;
    std::vector<TimelineSegment> segments_;
    std::weak_ptr<PreviewPlayer> player_;
    std::vector<PreviewPlayer::Token> tokens_;
    bool isSeeking_ = false;
};

} // namespace tamrix
