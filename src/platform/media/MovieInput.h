#pragma once

#include "platform/media/FfmpegHandles.h"

#include <filesystem>

namespace media {

// Opens a QuickTime or MPEG-4 file for reading and reads its stream parameters. Only the movie
// demuxer and local files are allowed, so that a file that is really a playlist or a list of other
// files cannot make FFmpeg open anything else. Throws MediaError naming the file and the reason.
FormatContextPtr openMovieInput(const std::filesystem::path& path);

} // namespace media
