#include "platform/media/FileType.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace media {

std::optional<FileType> fileTypeForPath(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".mov" || extension == ".qt") return FileType::quickTimeMovie;
    if (extension == ".mp4" || extension == ".m4v") return FileType::mpeg4;
    return std::nullopt;
}

} // namespace media
