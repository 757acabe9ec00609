#pragma once

#include "platform/media/FfmpegHandles.h"

#include <vector>

namespace media {

// Converts decoded audio of any format, layout and rate to interleaved float at one rate and
// channel count. Mono is copied to every channel at full level.
class AudioResampler {
  public:
    AudioResampler(int sampleRate, int channels);
    ~AudioResampler();
    AudioResampler(const AudioResampler&) = delete;
    AudioResampler& operator=(const AudioResampler&) = delete;

    // Appends the converted samples of a frame. Throws MediaError.
    void convert(const AVFrame& frame, std::vector<float>& out);
    // Appends what the resampler still holds.
    void flush(std::vector<float>& out);

  private:
    void configure(const AVFrame& frame);
    void run(const uint8_t* const* input, int frameCount, std::vector<float>& out);

    int sampleRate_;
    int channels_;
    SwrContextPtr context_;
    int inputRate_ = 0;
    int inputFormat_ = -1;
    AVChannelLayout inputLayout_{};
};

} // namespace media
