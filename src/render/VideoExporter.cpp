#include "render/VideoExporter.h"

namespace tamrix {

using ExportResolution = VideoExporter::ExportResolution;

std::string_view rawValue(ExportResolution resolution) {
    switch (resolution) {
    case ExportResolution::original:
        return "Original";
    case ExportResolution::fourK:
        return "4K (3840x2160)";
    case ExportResolution::hd1080:
        return "1080p";
    case ExportResolution::hd720:
        return "720p";
    }
    return "Original";
}

std::optional<ExportResolution> exportResolutionFromRawValue(std::string_view raw) {
    for (const ExportResolution resolution : VideoExporter::allResolutions)
        if (rawValue(resolution) == raw) return resolution;
    return std::nullopt;
}

CanvasSize VideoExporter::baseSize(ExportResolution resolution, CanvasSize naturalSize) {
    switch (resolution) {
    case ExportResolution::original:
        return naturalSize;
    case ExportResolution::fourK:
        return {3840, 2160};
    case ExportResolution::hd1080:
        return {1920, 1080};
    case ExportResolution::hd720:
        return {1280, 720};
    }
    return naturalSize;
}

CanvasSize VideoExporter::canvasSize(ExportResolution resolution, CanvasAspectRatio ratio,
                                     CanvasSize naturalSize) {
    return outputSize(ratio, baseSize(resolution, naturalSize));
}

} // namespace tamrix
