#pragma once

#include <vector>

namespace media {

// A block of float audio at a stated rate and channel count.
struct AudioBuffer {
    int sampleRate = 48000;
    int channels = 2;
    bool planar = false;        // false: interleaved; true: all of channel 0, then channel 1, ...
    std::vector<float> samples; // frameCount() * channels floats

    int frameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
};

} // namespace media
