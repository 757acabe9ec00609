#include "model/RegularFile.h"

#include "model/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrix {

namespace {

std::error_code errnoCode() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

std::string readAction(const std::filesystem::path& path) {
    return "Could not read " + quotedFileName(path);
}

std::string sizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t mebibyte = 1u << 20;
    if (bytes % mebibyte == 0) return std::to_string(bytes / mebibyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

RegularFile::RegularFile(const std::filesystem::path& path, Links links) : path_(path) {
    // O_NONBLOCK keeps a FIFO from waiting for a writer; it means nothing for a regular file.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::refuse ? O_NOFOLLOW : 0));
    if (fd_ < 0) {
        if (errno == ELOOP && links == Links::refuse)
            throw FileError(readAction(path), "It is a symbolic link");
        throw FileError(readAction(path), errnoCode());
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        const std::error_code code = errnoCode();
        ::close(fd_);
        throw FileError(readAction(path), code);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd_);
        if (S_ISDIR(status.st_mode))
            throw FileError(readAction(path), std::make_error_code(std::errc::is_a_directory));
        throw FileError(readAction(path), "It is not a regular file");
    }
    size_ = static_cast<std::uintmax_t>(status.st_size);
}

RegularFile::~RegularFile() {
    ::close(fd_);
}

std::string RegularFile::readAll(std::uintmax_t limit) const {
    const std::string action = readAction(path_);
    const std::string tooLarge = "It is larger than " + sizeText(limit);
    if (size_ > limit) throw FileError(action, tooLarge, std::make_error_code(std::errc::file_too_large));
    // Reads until the end or until `length` bytes are in; 0 at the end of the file.
    const auto readSome = [&](char* into, std::size_t length) {
        for (;;) {
            const ssize_t count = ::read(fd_, into, length);
            if (count >= 0) return static_cast<std::size_t>(count);
            if (errno != EINTR) throw FileError(action, errnoCode());
        }
    };
    try {
        std::string bytes(static_cast<std::size_t>(size_), '\0');
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            const std::size_t count = readSome(bytes.data() + filled, bytes.size() - filled);
            if (count == 0) break;
            filled += count;
        }
        bytes.resize(filled);
        // A file that grows while it is read is taken up to the limit, never beyond.
        char more[64 * 1024];
        for (std::size_t count = filled == size_ ? readSome(more, sizeof more) : 0; count != 0;
             count = readSome(more, sizeof more)) {
            if (bytes.size() + count > limit)
                throw FileError(action, tooLarge, std::make_error_code(std::errc::file_too_large));
            bytes.append(more, count);
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        throw FileError(action, std::make_error_code(std::errc::not_enough_memory));
    }
}

} // namespace tamrix
