#pragma once

#include "platform/media/AudioOutput.h"
#include "platform/media/CompositionFrameBuilder.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/PlayerClock.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/Time.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace media {

// Plays an item: video decoded and composed on "com.tamrix.player.video", sound mixed and re-timed
// on "com.tamrix.player.audio", both kept to the clock on "com.tamrix.player.clock". The clock is
// the sound device's played time when the item has sound and there is a device, else the monotonic
// clock; video follows it and drops the frames it would show late.
// Every callback arrives through the executor, which must queue it (never run it inline): the
// caller's main thread, as a rule. After destruction no callback runs.
class Player {
  public:
    using Executor = std::function<void(std::function<void()>)>;
    using Token = std::uint64_t;
    using FrameOutput = std::function<void(PixelBufferRef frame, Time time)>;

    // Paused at zero; the first frame comes as soon as it is ready. Null audio plays no sound.
    Player(std::shared_ptr<PlayerItem> item, Executor executor, std::unique_ptr<AudioOutput> audio);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const std::shared_ptr<PlayerItem>& currentItem() const { return item_; }
    float rate() const;
    // A rate at or below 0 pauses; NaN is ignored.
    void setRate(float rate);
    void pause() { setRate(0); }
    Time currentTime() const;
    // Shows exactly the frame at the time. The completion runs with false when a later seek takes
    // its place or the item fails first. A seek to the current time redraws the frame (for a
    // changed composition) and leaves the sound running.
    void seek(Time to, std::function<void(bool finished)> completion = {});

    // Every interval of media time while playing, and once on each seek, play and pause.
    Token addPeriodicTimeObserver(Time interval, std::function<void(Time)> callback);
    Token addRateObserver(std::function<void()> callback);
    // Once, when the item is ready.
    Token addItemDurationObserver(std::function<void(Time)> callback);
    // The player reached the item's end and stopped.
    Token addPlayedToEndObserver(std::function<void()> callback);
    // The item failed with this reason; the player stopped.
    Token addFailureObserver(std::function<void(std::string)> callback);
    // No call of the observer runs afterwards.
    void removeObserver(Token token);
    // Each frame to show, with its time.
    void setVideoOutput(FrameOutput output);

    // Frames that the clock passed before they could be shown.
    int64_t lateFrameCount() const;

  private:
    struct Observers;
    struct Frame {
        Time time;
        PixelBufferRef buffer;
        uint64_t generation = 0;
    };

    void runVideo();
    void runAudio();
    void runClock();

    // The rest with mutex_ held.
    Time nowLocked() const;
    void completeSeekLocked();
    void presentDueLocked(Time now);
    void tickLocked(Time now, bool always);
    void endLocked();
    void failLocked(const std::string& reason);
    void post(std::function<void(Observers&)> call);
    void postRateChange();

    std::shared_ptr<PlayerItem> item_;
    Executor executor_;
    std::unique_ptr<AudioOutput> audio_;
    std::shared_ptr<Observers> observers_;
    CompositionFrameBuilder builder_;
    int32_t videoTrackID_ = 0;
    Time sourceStep_;
    Time duration_;
    bool hasSound_ = false;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    mutable PlayerClock clock_;
    double rate_ = 0;
    bool stopping_ = false;
    bool failed_ = false;

    bool seekPending_ = true; // the first frame is an implicit seek to zero
    bool seekIsRedraw_ = false;
    bool seekTicks_ = false;
    Time seekTarget_ = Time::zero();
    std::function<void(bool)> seekCompletion_;

    uint64_t videoGeneration_ = 1;
    std::deque<Frame> frames_;
    Time nextFrameTime_ = Time::zero();
    int64_t lateFrames_ = 0;

    uint64_t audioGeneration_ = 1;
    uint64_t audioPrimed_ = 0;
    Time audioStart_ = Time::zero();
    double audioRate_ = 1;

    struct Periodic {
        Time interval;
        int64_t lastIndex = -1;
    };
    std::map<Token, Periodic> periodic_;

    std::thread video_;
    std::thread sound_;
    std::thread clockThread_;
};

} // namespace media
