#pragma once

#include "model/CanvasAspectRatio.h"

#include <array>
#include <optional>
#include <string_view>

namespace tamrix {

// Writes the edited recording as an H.264/AAC MPEG-4 movie.
class VideoExporter {
  public:
    // The base size of the movie, always landscape; the canvas ratio then widens or heightens it.
    enum class ExportResolution { original, fourK, hd1080, hd720 };

    static constexpr std::array<ExportResolution, 4> allResolutions{
        ExportResolution::original, ExportResolution::fourK, ExportResolution::hd1080,
        ExportResolution::hd720};

    // `original` is the natural size of the recording's video track.
    static CanvasSize baseSize(ExportResolution resolution, CanvasSize naturalSize);
    // The size of the exported frames.
    static CanvasSize canvasSize(ExportResolution resolution, CanvasAspectRatio ratio,
                                 CanvasSize naturalSize);
};

// "Original", "4K (3840x2160)", "1080p", "720p".
std::string_view rawValue(VideoExporter::ExportResolution resolution);
// Exact and case-sensitive.
std::optional<VideoExporter::ExportResolution> exportResolutionFromRawValue(std::string_view raw);

} // namespace tamrix
