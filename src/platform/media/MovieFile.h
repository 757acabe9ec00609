#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/dict.h>
}

namespace media {

// Movie files reach FFmpeg only as local files: never through another protocol, whatever the name
// looks like and whatever the file refers to.

// The URL of a local file; the "file:" prefix keeps a colon in a relative name from reading as a
// protocol.
std::string movieFileUrl(const std::filesystem::path& path);
// The URL of a local file's first length bytes, read as if the file ended there.
std::string movieFileUrl(const std::filesystem::path& path, uint64_t length);
// Options that allow local files alone (the file protocol and a part of a file), for a file and for
// every file it makes FFmpeg open.
// The caller frees them with av_dict_free.
AVDictionary* localFileOptions();
// Opens a local file for FFmpeg's I/O with AVIO_FLAG_READ or AVIO_FLAG_WRITE; FFmpeg's error code.
int openMovieFile(AVIOContext** io, const std::filesystem::path& path, int flags);

} // namespace media
