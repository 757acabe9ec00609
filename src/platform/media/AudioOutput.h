#pragma once

#include "platform/media/Time.h"

namespace media {

// A sound device that plays interleaved 48 kHz stereo float. Its played time is the clock a player
// follows: it advances only while the device plays, and never goes back.
class AudioOutput {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    virtual ~AudioOutput() = default;

    // Queues frames, blocking while the device's buffer is full. False once interrupted.
    virtual bool write(const float* samples, int frameCount) = 0;
    // Drops what is queued and not played yet.
    virtual void flush() = 0;
    // A paused device keeps what is queued and its played time stands still.
    virtual void setPaused(bool paused) = 0;
    // How long the device has played, latency included: what the listener has heard.
    virtual Time playedTime() = 0;
    // Wakes a blocked write for good (the player is going away).
    virtual void interrupt() = 0;
};

} // namespace media
