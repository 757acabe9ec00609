#include "render/ExportDestination.h"

#include "model/FileError.h"
#include "model/TamrixError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace tamrix {
namespace fs = std::filesystem;
namespace {

std::string systemReason(int error) {
    return std::strerror(error);
}

std::string randomSuffix() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string suffix(16, '0');
    for (char& c : suffix)
        c = digits[generator() % 16];
    return suffix;
}

bool isSameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

} // namespace

ExportDestination::ExportDestination(fs::path destination, const std::vector<ExportSourceFile>& sources)
    : destination_(std::move(destination)) {
    // Renaming the export over one of its own sources would destroy it.
    for (const ExportSourceFile& source : sources)
        if (isSameFile(destination_, source.path))
            throw TamrixError::exportFailed("Cannot export to " + quotedFileName(destination_) + ": it is " +
                                            source.role);
    std::error_code error;
    if (fs::is_directory(destination_, error))
        throw TamrixError::exportFailed("Cannot create " + destination_.string() + ": " +
                                        systemReason(EISDIR));

    const fs::path folder = destination_.parent_path().empty() ? fs::path(".") : destination_.parent_path();
    for (;;) {
        // Cut so that a destination name of the longest length still leaves room for the suffix.
        const std::string name = destination_.filename().string().substr(0, 200);
        fs::path candidate = folder / ("." + name + "." + randomSuffix() + ".tmp");
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temporary_ = std::move(candidate);
            return;
        }
        if (errno != EEXIST)
            throw TamrixError::exportFailed("Cannot create " + destination_.string() + ": " +
                                            systemReason(errno));
    }
}

ExportDestination::~ExportDestination() {
    if (committed_) return;
    std::error_code ignored;
    fs::remove(temporary_, ignored);
}

void ExportDestination::commit() {
    // On disk before the rename, so that a crash cannot leave an empty file under the name.
    const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int reason = errno;
        if (fd >= 0) ::close(fd);
        throw TamrixError::exportFailed("Cannot write " + destination_.string() + ": " +
                                        systemReason(reason));
    }
    ::close(fd);
    std::error_code error;
    fs::rename(temporary_, destination_, error);
    if (error)
        throw TamrixError::exportFailed("Cannot replace " + destination_.string() + ": " + error.message());
    committed_ = true;
}

std::string ExportDestination::describe(std::string message) const {
    const std::string temporary = temporary_.string();
    for (std::size_t at = message.find(temporary); at != std::string::npos;
         at = message.find(temporary, at + destination_.string().size()))
        message.replace(at, temporary.size(), destination_.string());
    return message;
}

} // namespace tamrix
