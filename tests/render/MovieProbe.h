#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tamrix::testing {

// What a written movie holds, read back with libavformat.
struct MovieProbe {
    std::string container;
    struct Video {
        std::string codec;
        int profile = 0; // FFmpeg's profile number
        int width = 0, height = 0;
        int frames = 0;
        double seconds = 0;
    };
    struct Audio {
        std::string codec;
        int sampleRate = 0, channels = 0;
        double seconds = 0;
    };
    std::optional<Video> video;
    std::optional<Audio> audio;
};

// Fails the test (and returns none) when the file can't be read.
std::optional<MovieProbe> probeMovie(const std::filesystem::path& path);

// FFmpeg's number for H.264 High.
int h264HighProfile();

} // namespace tamrix::testing
