#pragma once

#include "model/BackgroundSettings.h"
#include "model/CanvasAspectRatio.h"
#include "model/ClickEvent.h"
#include "model/CursorPosition.h"
#include "model/RecordingMetadata.h"
#include "model/TimelineSegment.h"
#include "model/WebcamPosition.h"
#include "render/ExportProgress.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace tamrix {

class GpuRenderer;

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

    static constexpr long videoBitRate = 20'000'000;
    static constexpr int audioSampleRate = 48000;
    static constexpr int audioChannels = 2;
    static constexpr long audioBitRate = 128'000;

    struct Request {
        std::filesystem::path videoURL; // the recording movie; a "webcam.mov" may lie beside it
        std::filesystem::path to;       // the MP4 file, replaced only by a finished export
        RecordingMetadata metadata;     // frame rate, scale factor, clicks, webcam
        ExportResolution resolution = ExportResolution::original;
        BackgroundSettings backgroundSettings;
        CanvasAspectRatio canvasAspectRatio = CanvasAspectRatio::automatic;
        std::vector<TimelineSegment> segments;
        std::optional<std::vector<ClickEvent>> clickEvents; // none: the metadata's clicks
        WebcamPosition webcamPosition = WebcamPosition::bottomRight;
        double webcamSize = 0.2;
        std::vector<CursorPosition> cursorPositions; // points
        double cursorScale = 3.0;
        // Makes the compositor's renderer; GpuRenderer::create when empty.
        std::function<std::shared_ptr<GpuRenderer>()> makeRenderer;
    };

    // Writes the movie, blocking the calling thread, which must not be the main thread. Progress
    // fractions go to `progress` through `onMain`, at most one per whole percent; completion is not
    // reported as progress. The frame rate is taken within the edit's limits. Throws TamrixError, or
    // the media layer's error for a recording it can't read; nothing is then left at `to`.
    static void exportVideo(const Request& request, const MainExecutor& onMain,
                            const std::function<void(double)>& progress);
};

// "Original", "4K (3840x2160)", "1080p", "720p".
std::string_view rawValue(VideoExporter::ExportResolution resolution);
// Exact and case-sensitive.
std::optional<VideoExporter::ExportResolution> exportResolutionFromRawValue(std::string_view raw);

} // namespace tamrix
