#pragma once

#include <filesystem>

namespace media {

// A descriptor of its own on a file that another writer fills, through which what has been written so
// far is pushed to the disk (fdatasync acts on the file, whichever descriptor wrote it).
class FileSync {
  public:
    // Does nothing later when the file cannot be opened.
    explicit FileSync(const std::filesystem::path& path);
    ~FileSync();
    FileSync(const FileSync&) = delete;
    FileSync& operator=(const FileSync&) = delete;

    void sync();

  private:
    int fd_ = -1;
};

} // namespace media
