#pragma once

#include "platform/capture/AudioClock.h"
#include "platform/capture/AudioSource.h"

#include <memory>
#include <optional>
#include <pulse/pulseaudio.h>
#include <string>

namespace pulse {
class PulseConnection;
}

namespace capture {

// What a PulseAudio source records.
enum class AudioDevice {
    systemAudio, // the monitor of the default sink: what the desktop plays
    microphone,  // the default source
};

// Records a PulseAudio source as 32-bit float at the asked rate and channel count (the server converts).
// Blocks are stamped from the stream's timing and latency through an AudioClock, which repeats or leaves
// out a frame here and there to keep the sound on MonotonicClock.
class PulseAudioSource : public AudioSource {
  public:
    PulseAudioSource(AudioDevice device, int channels, int sampleRate = 48000);
    ~PulseAudioSource() override;

    bool isAvailable() override;
    void open() override;
    void start(SampleHandler handler, ErrorHandler onError, media::SerialQueue& queue) override;
    void stop() override;

  private:
    static void onStreamState(pa_stream* stream, void* userdata);
    static void onRead(pa_stream* stream, size_t bytes, void* userdata);
    void connect();
    std::optional<std::string> findSource();
    void read();
    void requestTiming(int64_t now);
    int64_t deviceLatency() const;
    void deliver(const void* data, int frames, int64_t measuredNanoseconds);
    void fail(const std::string& error);

    AudioDevice device_;
    int channels_;
    int sampleRate_;
    std::unique_ptr<pulse::PulseConnection> connection_;
    std::optional<std::string> sourceName_;
    pa_stream* stream_ = nullptr;
    // Touched on the loop's thread, or with the loop locked.
    AudioClock clock_;
    bool running_ = false; // connected, until stop()
    bool stopping_ = false;
    bool failed_ = false;
    int64_t lastTimingRequest_ = 0;
    SampleHandler handler_;
    ErrorHandler onError_;
    media::SerialQueue* queue_ = nullptr;
};

} // namespace capture
