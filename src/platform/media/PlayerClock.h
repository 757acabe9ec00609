#pragma once

#include "platform/media/AudioOutput.h"
#include "platform/media/Time.h"

namespace media {

// A player's media time, read off a device clock: the sound device's played time, or CLOCK_MONOTONIC
// when there is no sound to follow. Anchored at a media time and a device time, it runs at a rate
// from there (0 stands still). Not thread-safe.
class PlayerClock {
  public:
    // Null audio: the monotonic clock.
    explicit PlayerClock(AudioOutput* audio);

    bool followsAudio() const { return audio_ != nullptr; }
    Time deviceTime() const;
    // From now on: media time `at`, running at rate.
    void anchor(Time at, double rate);
    Time now() const;
    double rate() const { return rate_; }

  private:
    AudioOutput* audio_;
    Time anchorMedia_ = Time::zero();
    Time anchorDevice_ = Time::zero();
    double rate_ = 0;
};

} // namespace media
