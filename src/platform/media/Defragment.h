#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace media {

// The timing of one packet as the muxer was given it, in its stream's time base.
struct PacketTiming {
    int64_t pts = 0;
    int64_t dts = 0;
    int64_t duration = 0;
    int flags = 0;
};

// Rewrites a finished fragmented movie as one plain movie with a single index, in place. The packets
// get back the timing they were muxed with (the fragmented form shifts them to start at zero and
// drops the edit lists), so the result equals a movie written without fragments. layout: the muxer
// that wrote the file, for its format and streams; timings: per stream, in the order written.
// On failure the fragmented movie is left as it was and the reason returned.
std::optional<std::string> defragmentMovie(const std::filesystem::path& movie, const AVFormatContext& layout,
                                           const std::vector<std::vector<PacketTiming>>& timings);

} // namespace media
