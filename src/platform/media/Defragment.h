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

// Turns a finished fragmented movie into a plain one with a single index, in place and without moving
// a sample: the index of every sample where it lies is appended, and one 16-byte write then makes the
// starting index and all the fragments one data box, so the file is never unreadable on the way. The
// packets get back the timing they were muxed with (the fragmented form shifts them to start at zero
// and drops the edit lists), so the result is timed like a movie written without fragments. layout:
// the muxer that wrote the file, for its format and streams; timings: per stream, in the order written.
// The time taken grows with the number of packets, not with the size of the movie.
// On failure the fragmented movie is left as it was and the reason returned.
std::optional<std::string> defragmentMovie(const std::filesystem::path& movie, const AVFormatContext& layout,
                                           const std::vector<std::vector<PacketTiming>>& timings);

} // namespace media
