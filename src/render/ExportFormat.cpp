#include "render/ExportFormat.h"

namespace tamrix {

std::string_view rawValue(ExportFormat format) {
    switch (format) {
    case ExportFormat::mp4:
        return "MP4";
    case ExportFormat::gif:
        return "GIF";
    }
    return "MP4";
}

std::optional<ExportFormat> exportFormatFromRawValue(std::string_view raw) {
    for (const ExportFormat format : allExportFormats)
        if (rawValue(format) == raw) return format;
    return std::nullopt;
}

} // namespace tamrix
