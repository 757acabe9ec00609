#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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

// A movie file opened to be changed in place: a regular file only, never one that a link names. Each
// call throws MediaError with the system's reason.
class MovieFile {
  public:
    explicit MovieFile(const std::filesystem::path& path);
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    // As opened.
    uint64_t size() const { return size_; }
    // Up to size bytes at an offset, fewer at the end of the file.
    std::string read(uint64_t offset, uint64_t size) const;
    void write(uint64_t offset, std::string_view data);
    // Pushes what was written to the disk.
    void sync();
    // Back to its first size bytes; false when the file could not be cut.
    bool truncate(uint64_t size);

  private:
    [[noreturn]] void fail(const char* what) const;

    std::filesystem::path path_;
    int fd_ = -1;
    uint64_t size_ = 0;
};

} // namespace media
