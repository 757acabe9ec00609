#pragma once

#include <filesystem>
#include <optional>

namespace media {

enum class FileType {
    quickTimeMovie, // .mov
    mpeg4,          // .mp4
};

// The type for a file name's extension (".mov", ".mp4", ".m4v", any case), if it is one.
std::optional<FileType> fileTypeForPath(const std::filesystem::path& path);

} // namespace media
