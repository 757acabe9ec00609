#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tamrix {

// Files that are read whole into memory are refused beyond these sizes, so that a file that is
// not what it claims (a hostile package) cannot exhaust memory. Both are far beyond real files:
// "project.json" with 1,000,000 cursor samples (4.4 hours at 16 ms) is about 90 MB, and the
// largest photo a wallpaper comes as is some tens of MB.
inline constexpr std::uintmax_t maxJsonFileBytes = 256u << 20;  // "project.json", "metadata.json"
inline constexpr std::uintmax_t maxImageFileBytes = 128u << 20; // a background image

// An open regular file. Opening never blocks: a FIFO, device, socket or folder in its place is
// refused before anything is read.
class RegularFile {
  public:
    // `refuse` also refuses a symbolic link as the last component, for a path already resolved.
    enum class Links { follow, refuse };

    // Throws FileError naming the file.
    explicit RegularFile(const std::filesystem::path& path, Links links = Links::follow);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    std::uintmax_t size() const { return size_; }
    // The whole content; a file larger than `limit` bytes is refused with a FileError.
    std::string readAll(std::uintmax_t limit) const;

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;
};

} // namespace tamrix
