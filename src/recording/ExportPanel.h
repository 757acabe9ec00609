#pragma once

#include "render/ExportFormat.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tamrix {

// "mp4" or "gif".
std::string_view fileExtension(ExportFormat format);

// The save panel of an export: one file type only, proposing a name.
class ExportPanel {
  public:
    virtual ~ExportPanel() = default;
    // Where to write, or none when the user cancels.
    virtual std::optional<std::filesystem::path> chooseExportLocation(ExportFormat format,
                                                                      const std::string& proposedName) = 0;
};

} // namespace tamrix
