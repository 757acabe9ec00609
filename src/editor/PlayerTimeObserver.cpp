#include "editor/PlayerTimeObserver.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace tamrix {

namespace {

media::Time seekTime(double seconds) {
    media::Time time = media::Time::fromSeconds(seconds, 600);
    return time.isValid() ? time : media::Time::zero();
}

} // namespace

PlayerTimeObserver::PlayerTimeObserver(QObject* parent) : QObject(parent) {}

// The owner detaches first; this only makes sure no callback outlives the observer.
PlayerTimeObserver::~PlayerTimeObserver() {
    detachPlayer();
}

double PlayerTimeObserver::progress() const {
    return duration_ > 0 ? currentTime_ / duration_ : 0.0;
}

std::optional<TimelineSegment> PlayerTimeObserver::currentSegment() const {
    if (!(duration_ > 0)) return std::nullopt;
    const double fraction = currentTime_ / duration_;
    std::optional<TimelineSegment> found = segmentContaining(fraction, segments_);
    if (!found || found->endFraction > fraction) return found;
    // Once the playhead reaches the end of a segment whose successor starts right there, the
    // successor is current, so playback carries on into it instead of seeking back.
    auto at = std::find_if(segments_.begin(), segments_.end(),
                           [&](const TimelineSegment& s) { return s.id == found->id; });
    if (at != segments_.end() && std::next(at) != segments_.end()) {
        const TimelineSegment& next = *std::next(at);
        if (std::abs(next.startFraction - found->endFraction) < 1e-9 && fraction <= next.endFraction + 0.0005)
            return next;
    }
    return found;
}

void PlayerTimeObserver::attachPlayer(const std::shared_ptr<PreviewPlayer>& player) {
    detachPlayer();
    if (!player) return;
    player_ = player;
    QPointer<PlayerTimeObserver> self(this);
    tokens_.push_back(player->addPeriodicTimeObserver(media::Time{1, 30}, [self](media::Time t) {
        if (self) self->handleTimeUpdate(t.seconds());
    }));
    tokens_.push_back(player->addRateObserver([self] {
        if (!self) return;
        if (auto p = self->player_.lock()) self->setIsPlaying(p->rate() > 0);
    }));
    tokens_.push_back(player->addItemDurationObserver([self](media::Time d) {
        if (self && d.isValid() && std::isfinite(d.seconds())) self->setDuration(d.seconds());
    }));
    tokens_.push_back(player->addPlayedToEndObserver([self] {
        if (self) self->restartFromBeginning();
    }));
}

void PlayerTimeObserver::detachPlayer() {
    if (auto player = player_.lock())
        for (PreviewPlayer::Token token : tokens_)
            player->removeObserver(token);
    tokens_.clear();
    player_.reset();
}

void PlayerTimeObserver::setSegments(std::vector<TimelineSegment> segments) {
    const bool changed = segments != segments_;
    segments_ = std::move(segments);
    std::optional<double> start = trimStartTime_;
    std::optional<double> end = trimEndTime_;
    if (segments_.empty()) {
        start.reset();
        end.reset();
    } else if (duration_ > 0) {
        start = segments_.front().startFraction * duration_;
        end = segments_.back().endFraction * duration_;
    }
    const bool trimsChanged = start != trimStartTime_ || end != trimEndTime_;
    trimStartTime_ = start;
    trimEndTime_ = end;
    if (changed) emit segmentsChanged();
    if (trimsChanged) emit trimTimesChanged();
}

void PlayerTimeObserver::togglePlayPause() {
    auto player = player_.lock();
    if (!player) return;
    if (player->rate() > 0) {
        player->pause();
        return;
    }
    const double end = trimEndTime_.value_or(duration_);
    if (currentTime_ >= end - 0.05) {
        restartFromBeginning();
        return;
    }
    std::optional<TimelineSegment> segment = currentSegment();
    player->setRate(segment ? float(segment->speed) : 1.0f);
}

void PlayerTimeObserver::skipBackward(double seconds) {
    auto player = player_.lock();
    if (!player) return;
    double target = currentTime_ - seconds;
    const double d = duration_;
    if (!segments_.empty() && d > 0 && !segmentContaining(target / d, segments_)) {
        for (auto it = segments_.rbegin(); it != segments_.rend(); ++it) {
            if (it->endFraction * d < currentTime_) {
                target = it->endFraction * d - 0.01;
                break;
            }
        }
    }
    target = std::max(target, trimStartTime_.value_or(0.0));
    player->seek(seekTime(target));
}

void PlayerTimeObserver::skipForward(double seconds) {
    auto player = player_.lock();
    if (!player) return;
    double target = currentTime_ + seconds;
    const double d = duration_;
    if (!segments_.empty() && d > 0 && !segmentContaining(target / d, segments_)) {
        for (const TimelineSegment& segment : segments_) {
            if (segment.startFraction * d > currentTime_) {
                target = segment.startFraction * d;
                break;
            }
        }
    }
    target = std::min(target, trimEndTime_.value_or(duration_));
    player->seek(seekTime(target));
}

void PlayerTimeObserver::seekToFraction(double fraction) {
    auto player = player_.lock();
    if (!player) return;
    QPointer<PlayerTimeObserver> self(this);
    player->seek(seekTime(duration_ * fraction), [self, fraction](bool) {
        if (self) self->setCurrentTime(self->duration_ * fraction);
    });
}

void PlayerTimeObserver::setCurrentTime(double time) {
    if (time == currentTime_ || std::isnan(time)) return;
    currentTime_ = time;
    emit currentTimeChanged();
}

void PlayerTimeObserver::setDuration(double duration) {
    if (duration == duration_) return;
    duration_ = duration;
    emit durationChanged();
}

void PlayerTimeObserver::setIsPlaying(bool playing) {
    if (playing == isPlaying_) return;
    isPlaying_ = playing;
    emit isPlayingChanged();
}

void PlayerTimeObserver::handleTimeUpdate(double time) {
    setCurrentTime(time);
    enforceSegments(time);
}

void PlayerTimeObserver::enforceSegments(double time) {
    const double d = duration_;
    if (segments_.empty() || !(d > 0) || !(isPlaying_ || isSeeking_)) {
        if (trimEndTime_ && time >= *trimEndTime_ && !isSeeking_) restartFromBeginning();
        return;
    }
    if (isSeeking_) return;
    const double fraction = time / d;
    std::optional<TimelineSegment> segment = currentSegment();
    if (segment && segment->endFraction <= fraction) {
        auto at = std::find_if(segments_.begin(), segments_.end(),
                               [&](const TimelineSegment& s) { return s.id == segment->id; });
        if (at != segments_.end() && std::next(at) != segments_.end())
            jumpToSegment(*std::next(at));
        else
            restartFromBeginning();
    } else if (segment) {
        auto player = player_.lock();
        if (player && std::abs(player->rate() - float(segment->speed)) > 0.01f)
            player->setRate(float(segment->speed));
    } else {
        auto next = std::find_if(segments_.begin(), segments_.end(),
                                 [&](const TimelineSegment& s) { return fraction < s.startFraction; });
        if (next != segments_.end())
            jumpToSegment(*next);
        else
            restartFromBeginning();
    }
}

void PlayerTimeObserver::jumpToSegment(const TimelineSegment& segment) {
    const float rate = float(segment.speed);
    seekThen(segment.startFraction * duration_, [this, rate](bool) {
        if (auto player = player_.lock()) player->setRate(rate);
        setIsPlaying(true);
    });
}

void PlayerTimeObserver::restartFromBeginning() {
    if (player_.expired() || isSeeking_) return;
    double target = 0;
    float rate = 1;
    if (segments_.empty()) {
        target = trimStartTime_.value_or(0.0);
    } else {
        target = segments_.front().startFraction * duration_;
        rate = float(segments_.front().speed);
    }
    seekThen(target, [this, rate](bool) {
        if (auto player = player_.lock()) player->setRate(rate);
        setIsPlaying(true);
    });
}

// A seek of the observer's own: enforcement holds still until it completes, finished or not.
void PlayerTimeObserver::seekThen(double seconds, std::function<void(bool)> completion) {
    auto player = player_.lock();
    if (!player) return;
    isSeeking_ = true;
    QPointer<PlayerTimeObserver> self(this);
    player->seek(seekTime(seconds), [self, completion = std::move(completion)](bool finished) {
        if (!self) return;
        self->isSeeking_ = false;
        completion(finished);
    });
}

} // namespace tamrix
