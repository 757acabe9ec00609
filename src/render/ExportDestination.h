#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tamrix {

// A file an export reads, with what it is to the user ("the recording").
struct ExportSourceFile {
    std::filesystem::path path;
    std::string role;
};

// Where an export writes: a temporary file in the destination's folder that replaces the
// destination only once the export has succeeded. A failed export thus keeps what was there and
// leaves nothing of its own. The file is created with the process's umask, as any new file.
class ExportDestination {
  public:
    // Refuses a destination that is (or links to) one of `sources`, or that is a folder, and creates
    // the temporary file. Throws TamrixError::exportFailed with the system's reason.
    ExportDestination(std::filesystem::path destination, const std::vector<ExportSourceFile>& sources);
    // Removes the temporary file unless it was committed.
    ~ExportDestination();
    ExportDestination(const ExportDestination&) = delete;
    ExportDestination& operator=(const ExportDestination&) = delete;

    const std::filesystem::path& path() const { return destination_; }
    // The file to write.
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    // Puts the written file on disk and moves it over the destination. Throws TamrixError.
    void commit();

    // A message of the layer that wrote the file, naming the destination instead of the temporary
    // file.
    std::string describe(std::string message) const;

  private:
    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    bool committed_ = false;
};

} // namespace tamrix
