#pragma once

#include "platform/media/FfmpegHandles.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace media {

// Opens a QuickTime or MPEG-4 file for reading and reads its stream parameters. Only the movie
// demuxer and local files are allowed, so that a file that is really a playlist or a list of other
// files cannot make FFmpeg open anything else. A file cut off inside a box that the demuxer cannot
// read past (a fragment's index) is read up to that box. Throws MediaError naming the file and the
// reason.
FormatContextPtr openMovieInput(const std::filesystem::path& path);

// The decode timestamp of a stream's first sample that the file does not hold in full (a recording cut
// off by a full disk or a kill), when there is one: the stream is readable up to it.
std::optional<int64_t> firstMissingSample(const AVFormatContext& format, const AVStream& stream);

} // namespace media
