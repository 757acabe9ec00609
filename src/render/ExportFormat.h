#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tamrix {

// The file type of an export, as the export popover offers it.
enum class ExportFormat { mp4, gif };

inline constexpr std::array<ExportFormat, 2> allExportFormats{ExportFormat::mp4, ExportFormat::gif};

// "MP4" and "GIF"; also the label of the case.
std::string_view rawValue(ExportFormat format);
// Exact and case-sensitive.
std::optional<ExportFormat> exportFormatFromRawValue(std::string_view raw);

} // namespace tamrix
