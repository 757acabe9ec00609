#pragma once

#include "model/BackgroundSettings.h"
#include "model/CanvasAspectRatio.h"
#include "model/ClickEvent.h"
#include "model/CursorPosition.h"
#include "model/RecordingMetadata.h"
#include "model/TimelineSegment.h"
#include "model/WebcamPosition.h"
#include "render/ExportProgress.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace tamrix {

class GpuRenderer;
class AppState;

// Writes the edited recording as a looping animated GIF without sound.
class GIFExporter {
  public:
    struct Request {
        std::filesystem::path videoURL;    // the recording movie; a "webcam.mov" may lie beside it
        std::filesystem::path destination; // replaced only by a finished export
        RecordingMetadata metadata;
        BackgroundSettings backgroundSettings;
        CanvasAspectRatio canvasAspectRatio = CanvasAspectRatio::automatic;
        std::vector<TimelineSegment> segments;
        std::vector<ClickEvent> clickEvents; // the editor's zooms, in points
        WebcamPosition webcamPosition = WebcamPosition::bottomRight;
        double webcamSize = 0.2;
        std::vector<CursorPosition> cursorPositions; // points
        double cursorScale = 3.0;
        // Makes the compositor's renderer; GpuRenderer::create when empty.
        std::function<std::shared_ptr<GpuRenderer>()> makeRenderer;
    };
    using RevealFile = std::function<void(const std::filesystem::path&)>;

    // Writes the GIF, blocking the calling thread, which must not be the main thread. Everything it
    // reports goes through `onMain` into `appState`: progress as the exporting phase, then either
    // the editor again with `reveal` called for the file, or the error alert.
    static void exportGIF(const Request& request, AppState& appState, const MainExecutor& onMain,
                          const RevealFile& reveal);

    static constexpr int framesPerSecond = 12;
    static constexpr double maxWidth = 640;

    // The source scaled down (never up) to at most 640 pixels wide, both sides floored to even.
    static CanvasSize baseSize(CanvasSize naturalSize);
    // The size of the GIF's frames.
    static CanvasSize canvasSize(CanvasAspectRatio ratio, CanvasSize naturalSize);
    // The delay of frame `index` in hundredths of a second. GIF cannot store 1/12 s, so the delays
    // alternate between 8 and 9 such that the first n frames always last n/12 s to the hundredth.
    static int frameDelayHundredths(long index);
};

} // namespace tamrix
