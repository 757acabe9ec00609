#include "platform/media/Player.h"

#include "platform/media/AudioTrackRenderer.h"
#include "platform/media/MediaError.h"
#include "platform/media/TempoFilter.h"
#include "platform/media/ThreadName.h"
#include "platform/media/TimeScaling.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace media {
namespace {

constexpr size_t kFramesAhead = 3;
constexpr int kAudioFramesPerWrite = 1024;
// The clock thread looks this often; the sound device's clock gives no wake-ups of its own.
constexpr auto kClockPoll = std::chrono::milliseconds(4);
// A seek this close to the current time only redraws.
const Time kRedrawTolerance{1, 1000, true};

Time stepTime(int64_t index, Time step) {
    return Time{index * step.value, step.timescale, true};
}

// How many whole steps fit into t (never negative here).
int64_t stepsIn(Time t, Time step) {
    int64_t covering = stepsToCover(t, step);
    return covering > 0 && stepTime(covering, step) != t ? covering - 1 : covering;
}

int64_t audioFrameAt(Time t) {
    return t.convertScale(AudioOutput::kSampleRate).value;
}

Time frameStepOf(const AssetTrack& track) {
    if (track.nominalFrameRate > 0) {
        double fps = track.nominalFrameRate;
        if (std::abs(fps - std::round(fps)) < 1e-3)
            return Time{1, static_cast<int32_t>(std::round(fps)), true};
        return Time::fromSeconds(1.0 / fps, 90000);
    }
    return Time{1, 30, true};
}

} // namespace

struct Player::Observers {
    std::mutex mutex;
    bool alive = true;
    Token next = 1;
    std::map<Token, std::function<void(Time)>> periodic;
    std::map<Token, std::function<void()>> rate;
    std::map<Token, std::function<void(Time)>> duration;
    std::map<Token, std::function<void()>> end;
    std::map<Token, std::function<void(std::string)>> failure;
    FrameOutput frameOutput;

    // Copies of the callbacks, taken under the lock, so that each runs with the lock free.
    template <typename F> std::vector<F> all(const std::map<Token, F>& map) {
        std::lock_guard lock(mutex);
        std::vector<F> result;
        for (const auto& [token, callback] : map)
            result.push_back(callback);
        return result;
    }
};

Player::Player(std::shared_ptr<PlayerItem> item, Executor executor, std::unique_ptr<AudioOutput> audio)
    : item_(std::move(item)), executor_(std::move(executor)), audio_(std::move(audio)),
      observers_(std::make_shared<Observers>()), clock_(nullptr) {
    if (!item_) throw MediaError("A player needs an item");
    if (!executor_) throw MediaError("A player needs an executor for its callbacks");
    const Asset& asset = *item_->asset();
    std::vector<AssetTrack> video = asset.tracks(MediaType::video);
    videoTrackID_ = video.front().trackID;
    sourceStep_ = frameStepOf(video.front());
    duration_ = asset.duration();
    builder_.addTracks(asset, video);
    hasSound_ = audio_ && !asset.tracks(MediaType::audio).empty();
    clock_ = PlayerClock(hasSound_ ? audio_.get() : nullptr);
    clock_.anchor(Time::zero(), 0);
    if (hasSound_) audio_->setPaused(true);

    video_ = std::thread([this] { runVideo(); });
    nameThread(video_, "com.tamrix.player.video");
    if (hasSound_) {
        sound_ = std::thread([this] { runAudio(); });
        nameThread(sound_, "com.tamrix.player.audio");
    }
    clockThread_ = std::thread([this] { runClock(); });
    nameThread(clockThread_, "com.tamrix.player.clock");
}

Player::~Player() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    if (audio_) audio_->interrupt();
    builder_.interrupt();
    for (std::thread* thread : {&video_, &sound_, &clockThread_})
        if (thread->joinable()) thread->join();
    std::lock_guard lock(observers_->mutex);
    observers_->alive = false;
}

void Player::post(std::function<void(Observers&)> call) {
    executor_([observers = observers_, call = std::move(call)] {
        {
            std::lock_guard lock(observers->mutex);
            if (!observers->alive) return;
        }
        call(*observers);
    });
}

void Player::postRateChange() {
    post([](Observers& o) {
        for (auto& callback : o.all(o.rate))
            callback();
    });
}

float Player::rate() const {
    std::lock_guard lock(mutex_);
    return static_cast<float>(rate_);
}

Time Player::nowLocked() const {
    if (seekPending_ && !seekIsRedraw_) return seekTarget_;
    return std::clamp(clock_.now(), Time::zero(), duration_);
}

Time Player::currentTime() const {
    std::lock_guard lock(mutex_);
    return nowLocked();
}

int64_t Player::lateFrameCount() const {
    std::lock_guard lock(mutex_);
    return lateFrames_;
}

void Player::setRate(float rate) {
    if (std::isnan(rate)) return;
    const double next = rate > 0 ? rate : 0;
    std::lock_guard lock(mutex_);
    if (next == rate_ || (failed_ && next > 0)) return;
    const Time now = nowLocked();
    if (next > 0 && now >= duration_) {
        // Nothing left to play: it ends again at once.
        post([](Observers& o) {
            for (auto& callback : o.all(o.end))
                callback();
        });
        return;
    }
    rate_ = next;
    if (!seekPending_ || seekIsRedraw_) clock_.anchor(now, next);
    if (hasSound_) {
        if (next == 0) {
            audio_->setPaused(true);
        } else {
            if (next != audioRate_) {
                // Sound at the new speed from here (the seek's target while one is pending).
                ++audioGeneration_;
                audioStart_ = now;
                audio_->flush();
            }
            audioRate_ = next;
            // A pending seek resumes the sound once it is primed.
            if (!seekPending_ || seekIsRedraw_) audio_->setPaused(false);
        }
    }
    postRateChange();
    tickLocked(now, true);
    changed_.notify_all();
}

void Player::seek(Time to, std::function<void(bool finished)> completion) {
    std::lock_guard lock(mutex_);
    if (!to.isValid() || failed_) {
        if (completion) executor_([completion = std::move(completion)] { completion(false); });
        return;
    }
    to = std::clamp(to, Time::zero(), duration_);
    if (seekCompletion_) {
        post([superseded = std::move(seekCompletion_)](Observers&) { superseded(false); });
        seekCompletion_ = {};
    }
    const Time now = nowLocked();
    const bool redraw =
        (!seekPending_ || seekIsRedraw_) && to - now <= kRedrawTolerance && now - to <= kRedrawTolerance;
    seekPending_ = true;
    seekIsRedraw_ = redraw;
    seekTicks_ = true;
    seekTarget_ = redraw ? now : to;
    seekCompletion_ = std::move(completion);
    ++videoGeneration_;
    frames_.clear();
    if (!redraw) {
        clock_.anchor(to, 0);
        if (hasSound_) {
            ++audioGeneration_;
            audioStart_ = to;
            audio_->setPaused(true);
            audio_->flush();
        }
    }
    changed_.notify_all();
}

Player::Token Player::addPeriodicTimeObserver(Time interval, std::function<void(Time)> callback) {
    if (!interval.isValid() || interval <= Time::zero())
        throw MediaError("A time observer needs an interval");
    Token token;
    {
        std::lock_guard lock(observers_->mutex);
        token = observers_->next++;
        observers_->periodic[token] = std::move(callback);
    }
    std::lock_guard lock(mutex_);
    periodic_[token] = Periodic{interval, stepsIn(nowLocked(), interval)};
    return token;
}

namespace {

template <typename F>
Player::Token addTo(std::mutex& mutex, Player::Token& next, std::map<Player::Token, F>& map, F callback) {
    std::lock_guard lock(mutex);
    Player::Token token = next++;
    map[token] = std::move(callback);
    return token;
}

} // namespace

Player::Token Player::addRateObserver(std::function<void()> callback) {
    return addTo(observers_->mutex, observers_->next, observers_->rate, std::move(callback));
}

Player::Token Player::addItemDurationObserver(std::function<void(Time)> callback) {
    return addTo(observers_->mutex, observers_->next, observers_->duration, std::move(callback));
}

Player::Token Player::addPlayedToEndObserver(std::function<void()> callback) {
    return addTo(observers_->mutex, observers_->next, observers_->end, std::move(callback));
}

Player::Token Player::addFailureObserver(std::function<void(std::string)> callback) {
    return addTo(observers_->mutex, observers_->next, observers_->failure, std::move(callback));
}

void Player::removeObserver(Token token) {
    {
        std::lock_guard lock(observers_->mutex);
        observers_->periodic.erase(token);
        observers_->rate.erase(token);
        observers_->duration.erase(token);
        observers_->end.erase(token);
        observers_->failure.erase(token);
    }
    std::lock_guard lock(mutex_);
    periodic_.erase(token);
}

void Player::setVideoOutput(FrameOutput output) {
    std::lock_guard lock(observers_->mutex);
    observers_->frameOutput = std::move(output);
}

void Player::tickLocked(Time now, bool always) {
    for (auto& [token, periodic] : periodic_) {
        int64_t index = stepsIn(now, periodic.interval);
        if (!always && index == periodic.lastIndex) continue;
        periodic.lastIndex = index;
        post([token = token, now](Observers& o) {
            std::function<void(Time)> callback;
            {
                std::lock_guard lock(o.mutex);
                auto found = o.periodic.find(token);
                if (found == o.periodic.end()) return;
                callback = found->second;
            }
            callback(now);
        });
    }
}

void Player::presentDueLocked(Time now) {
    std::optional<Frame> due;
    while (!frames_.empty() && frames_.front().time <= now) {
        if (due) ++lateFrames_;
        due = std::move(frames_.front());
        frames_.pop_front();
    }
    if (!due) return;
    post([frame = std::move(*due)](Observers& o) {
        FrameOutput output;
        {
            std::lock_guard lock(o.mutex);
            output = o.frameOutput;
        }
        if (output) output(frame.buffer, frame.time);
    });
    changed_.notify_all();
}

void Player::completeSeekLocked() {
    if (frames_.empty()) return;
    if (hasSound_ && !seekIsRedraw_ && audioPrimed_ != audioGeneration_) return;
    const Time at = seekIsRedraw_ ? nowLocked() : seekTarget_;
    if (!seekIsRedraw_) {
        clock_.anchor(at, rate_);
        if (hasSound_ && rate_ > 0) audio_->setPaused(false);
    }
    seekPending_ = false;
    presentDueLocked(std::max(at, frames_.front().time));
    if (seekTicks_) tickLocked(at, true);
    if (seekCompletion_) {
        post([completion = std::move(seekCompletion_)](Observers&) { completion(true); });
        seekCompletion_ = {};
    }
}

void Player::endLocked() {
    rate_ = 0;
    clock_.anchor(duration_, 0);
    if (hasSound_) audio_->setPaused(true);
    presentDueLocked(duration_);
    postRateChange();
    tickLocked(duration_, true);
    post([](Observers& o) {
        for (auto& callback : o.all(o.end))
            callback();
    });
}

void Player::failLocked(const std::string& reason) {
    if (failed_ || stopping_) return;
    failed_ = true;
    item_->fail(reason);
    const bool wasPlaying = rate_ > 0;
    clock_.anchor(nowLocked(), 0);
    rate_ = 0;
    if (hasSound_) audio_->setPaused(true);
    if (seekCompletion_) {
        post([completion = std::move(seekCompletion_)](Observers&) { completion(false); });
        seekCompletion_ = {};
    }
    seekPending_ = false;
    if (wasPlaying) postRateChange();
    post([reason](Observers& o) {
        for (auto& callback : o.all(o.failure))
            callback(reason);
    });
    changed_.notify_all();
}

void Player::runClock() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!failed_) {
            if (seekPending_) {
                completeSeekLocked();
            } else if (rate_ > 0) {
                Time now = nowLocked();
                presentDueLocked(now);
                if (now >= duration_)
                    endLocked();
                else
                    tickLocked(now, false);
            }
        }
        changed_.wait_for(lock, kClockPoll);
    }
}

void Player::runVideo() {
    {
        std::lock_guard lock(mutex_);
        item_->becomeReady();
        post([duration = duration_](Observers& o) {
            for (auto& callback : o.all(o.duration))
                callback(duration);
        });
    }
    std::shared_ptr<VideoCompositor> lastCompositor;
    uint64_t generation = 0;
    double renderSeconds = 0;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        PlayerItem::Configuration configuration = item_->configuration();
        const Time step = configuration.composition ? configuration.composition->frameDuration : sourceStep_;
        const int64_t count = std::max<int64_t>(1, stepsToCover(duration_, step));
        const Time last = stepTime(count - 1, step);
        Time t;
        if (generation != videoGeneration_) {
            generation = videoGeneration_;
            t = stepTime(std::min(stepsIn(seekTarget_, step), count - 1), step);
        } else if (!failed_ && frames_.size() < kFramesAhead && nextFrameTime_ <= last) {
            t = nextFrameTime_;
            if (rate_ > 0 && !seekPending_) {
                // Behind the clock: go on from where the clock will be once this frame is done.
                Time now = nowLocked();
                if (t + step <= now) {
                    Time ahead = now + Time::fromSeconds(renderSeconds * rate_, 90000);
                    int64_t index = std::min(stepsIn(ahead, step) + 1, count - 1);
                    lateFrames_ += std::max<int64_t>(0, index - stepsIn(t, step));
                    t = stepTime(index, step);
                }
            }
        } else {
            changed_.wait(lock);
            continue;
        }
        lock.unlock();
        PixelBufferRef frame;
        std::string failure;
        auto started = std::chrono::steady_clock::now();
        try {
            if (configuration.composition) {
                if (configuration.compositor != lastCompositor) {
                    configuration.compositor->renderContextChanged(*configuration.renderContext);
                    lastCompositor = configuration.compositor;
                }
                frame = builder_.frameAt(t, *configuration.composition, *configuration.compositor,
                                         configuration.renderContext);
            } else {
                frame = builder_.sourceFrame(videoTrackID_, t);
            }
        } catch (const MediaError& error) {
            failure = error.what();
        }
        renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        lock.lock();
        if (!failure.empty()) {
            failLocked(failure);
            continue;
        }
        if (generation != videoGeneration_) continue;
        nextFrameTime_ = t + step;
        if (frame) frames_.push_back(Frame{t, std::move(frame), generation});
        changed_.notify_all();
    }
}

void Player::runAudio() {
    std::vector<std::unique_ptr<AudioTrackRenderer>> renderers;
    for (const AssetTrack& track : item_->asset()->tracks(MediaType::audio))
        renderers.push_back(std::make_unique<AudioTrackRenderer>(
            item_->asset()->segments(track.trackID), AudioOutput::kSampleRate, AudioOutput::kChannels));
    const int64_t end = audioFrameAt(duration_);
    std::optional<TempoFilter> tempo;
    std::vector<float> mix;
    std::vector<float> out;
    uint64_t generation = 0;
    int64_t position = 0;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (failed_) {
            changed_.wait(lock);
            continue;
        }
        bool restart = generation != audioGeneration_;
        generation = audioGeneration_;
        const Time start = audioStart_;
        const double rate = audioRate_;
        lock.unlock();
        try {
            if (restart) {
                position = audioFrameAt(start);
                for (auto& renderer : renderers)
                    renderer->seek(position);
                tempo.reset();
                if (rate != 1) tempo.emplace(rate, AudioOutput::kSampleRate, AudioOutput::kChannels);
                audio_->flush();
            }
            const std::vector<float>* written = &mix;
            if (position >= end) {
                // Silence past the end, so that the device's clock runs on to it and the queue the
                // device holds back is played out.
                mix.assign(static_cast<size_t>(kAudioFramesPerWrite) * AudioOutput::kChannels, 0.0f);
            } else {
                int frames = static_cast<int>(std::min<int64_t>(kAudioFramesPerWrite, end - position));
                mix.assign(static_cast<size_t>(frames) * AudioOutput::kChannels, 0.0f);
                for (auto& renderer : renderers)
                    renderer->mixInto(mix.data(), frames);
                position += frames;
                if (tempo) {
                    out.clear();
                    tempo->push(mix.data(), frames, out);
                    if (position >= end) tempo->finish(out);
                    written = &out;
                }
            }
            int count = static_cast<int>(written->size()) / AudioOutput::kChannels;
            if (count > 0 && !audio_->write(written->data(), count)) {
                lock.lock();
                break;
            }
        } catch (const MediaError& error) {
            lock.lock();
            failLocked(error.what());
            continue;
        }
        lock.lock();
        if (generation == audioGeneration_ && audioPrimed_ != generation) {
            audioPrimed_ = generation;
            changed_.notify_all();
        }
    }
}

} // namespace media
