#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace tamrix {

// A file operation that failed, with the system's own reason, e.g.
// `Could not link "recording.mov" into "Demo.tamrix": Invalid cross-device link`.
class FileError : public std::runtime_error {
  public:
    FileError(std::string action, std::error_code code);
    // A refusal that no system error describes, e.g. "It is not a regular file".
    FileError(std::string action, const std::string& reason,
              std::error_code code = std::make_error_code(std::errc::invalid_argument));

    const std::error_code& code() const { return code_; }

  private:
    std::error_code code_;
};

// Replaces the file with `bytes` through a temporary file in the same folder, so that a failed
// write leaves the previous file as it was.
void writeFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// `"name"` for messages.
std::string quotedFileName(const std::filesystem::path& path);

} // namespace tamrix
