#pragma once

#include "platform/media/AudioOutput.h"

#include <cstdint>
#include <memory>
#include <pulse/pulseaudio.h>

namespace pulse {

class PulseConnection;

// Plays through a playback stream on the default sink. The played time is what was written less
// what the server still holds (its latency), so it follows what the listener hears.
class PulseAudioOutput final : public media::AudioOutput {
  public:
    // Throws PulseError with the server's reason when there is no server or no stream.
    PulseAudioOutput();
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    // None when no sound server answers: the player then keeps time by itself.
    static std::unique_ptr<media::AudioOutput> makeIfAvailable();

    bool write(const float* samples, int frameCount) override;
    void flush() override;
    void setPaused(bool paused) override;
    media::Time playedTime() override;
    void interrupt() override;

  private:
    // With the loop locked.
    int64_t updatePlayed();
    void release();

    std::unique_ptr<PulseConnection> connection_;
    pa_stream* stream_ = nullptr;
    int64_t writtenFrames_ = 0;
    int64_t playedFrames_ = 0;
    bool interrupted_ = false;
};

} // namespace pulse
