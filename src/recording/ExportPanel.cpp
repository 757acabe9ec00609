#include "recording/ExportPanel.h"

namespace tamrix {

std::string_view fileExtension(ExportFormat format) {
    return format == ExportFormat::gif ? "gif" : "mp4";
}

} // namespace tamrix
