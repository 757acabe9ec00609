#pragma once

#include <cstdint>
#include <optional>

namespace media {

enum class MediaType { video, audio };

enum class VideoProfile { baseline, main, high };

// An H.264 video input.
struct VideoSettings {
    int width = 0;  // even, > 0
    int height = 0; // even, > 0
    int64_t averageBitRate = 0;
    std::optional<double> expectedFrameRate; // frames per second
    std::optional<VideoProfile> profile;     // none: the encoder's choice
    std::optional<int>
        keyFrameInterval; // most frames from one key frame to the next; none: the encoder's choice
};

// An AAC-LC audio input. Appended audio may have any rate and channel count; it is resampled.
struct AudioSettings {
    int sampleRate = 48000;
    int channels = 2;
    int64_t bitRate = 128000;
};

} // namespace media
