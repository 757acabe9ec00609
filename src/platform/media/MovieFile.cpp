#include "platform/media/MovieFile.h"

#include "platform/media/MediaError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace media {

std::string movieFileUrl(const std::filesystem::path& path) {
    return "file:" + path.string();
}

std::string movieFileUrl(const std::filesystem::path& path, uint64_t length) {
    return "subfile,,start,0,end," + std::to_string(length) + ",,:" + movieFileUrl(path);
}

AVDictionary* localFileOptions() {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file,subfile", 0);
    return options;
}

int openMovieFile(AVIOContext** io, const std::filesystem::path& path, int flags) {
    AVDictionary* options = localFileOptions();
    int result = avio_open2(io, movieFileUrl(path).c_str(), flags, nullptr, &options);
    av_dict_free(&options);
    return result;
}

MovieFile::MovieFile(const std::filesystem::path& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) fail("open");
    if (!S_ISREG(info.st_mode)) throw MediaError("Cannot open " + path.string() + ": not a file");
    size_ = static_cast<uint64_t>(info.st_size);
}

MovieFile::~MovieFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string MovieFile::read(uint64_t offset, uint64_t size) const {
    std::string data(static_cast<size_t>(std::min(size, size_ - std::min(offset, size_))), '\0');
    size_t done = 0;
    while (done < data.size()) {
        ssize_t got = ::pread(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) fail("read");
        done += static_cast<size_t>(got);
    }
    return data;
}

void MovieFile::write(uint64_t offset, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t put =
            ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put == 0) errno = ENOSPC;
        if (put <= 0) fail("write");
        done += static_cast<size_t>(put);
    }
}

void MovieFile::sync() {
    if (::fdatasync(fd_) != 0) fail("write");
}

bool MovieFile::truncate(uint64_t size) {
    return ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

void MovieFile::fail(const char* what) const {
    int error = errno;
    if (fd_ < 0 && error == ELOOP) throw MediaError("Cannot open " + path_.string() + ": a link");
    throw MediaError(std::string("Cannot ") + what + " " + path_.string() + ": " + std::strerror(error));
}

} // namespace media
