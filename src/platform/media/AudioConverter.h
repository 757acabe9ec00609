#pragma once

#include "platform/media/AudioBuffer.h"
#include "platform/media/FfmpegHandles.h"

#include <cstdint>
#include <vector>

namespace media {

// Resamples float audio of any rate, channel count and layout to planar float at the encoder's rate
// and channels, and collects it so that the encoder gets whole frames.
class AudioConverter {
  public:
    AudioConverter(int sampleRate, int channels);

    // Appends the buffer, leaving out its first skipFrames frames.
    void push(const AudioBuffer& buffer, int64_t skipFrames);
    // Appends about frames output frames of silence, given in the format of the audio around it.
    void pushSilence(const AudioBuffer& format, int64_t frames);
    // Moves what the resampler still holds into the collected audio.
    void drain();

    // Output frames pushed so far, including those still inside the resampler.
    int64_t position() const;
    int64_t available() const { return av_audio_fifo_size(fifo_.get()); }
    // Fills the frame (planar float, preallocated) with up to count collected frames.
    int read(AVFrame& frame, int count);

  private:
    void prepareResampler(const AudioBuffer& buffer);
    void convert(const uint8_t** input, int frames);

    int sampleRate_;
    int channels_;
    AudioFifoPtr fifo_;
    SwrContextPtr resampler_;
    int inputRate_ = 0;
    int inputChannels_ = 0;
    bool inputPlanar_ = false;
    int64_t written_ = 0; // frames written into the fifo
    std::vector<std::vector<float>> scratch_;
};

} // namespace media
