#include "platform/media/FileSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace media {

FileSync::FileSync(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

FileSync::~FileSync() {
    if (fd_ >= 0) ::close(fd_);
}

void FileSync::sync() {
    if (fd_ >= 0) ::fdatasync(fd_);
}

} // namespace media
