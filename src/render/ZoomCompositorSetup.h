#pragma once

#include "model/BackgroundSettings.h"
#include "model/ClickEvent.h"
#include "model/CursorPosition.h"
#include "model/WebcamPosition.h"
#include "platform/media/VideoCompositor.h"
#include "render/ZoomAnimator.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tamrix {

class GpuRenderer;
// What the preview and the exporters give the compositor that the media layer made for them.
// Clicks and cursor samples are in points, as recorded.
struct ZoomCompositorSetup {
    std::vector<ClickEvent> clicks;
    // The natural size of the recording's video track, in pixels.
    ZoomAnimator::Size videoSize;
    BackgroundSettings backgroundSettings;
    // Output seconds to source seconds; empty in the preview, which runs in source time.
    std::function<double(double)> timeMapper;
    double displayScaleFactor = 1.0;
    std::vector<CursorPosition> cursorPositions;
    double cursorScale = 3.0;
    // The webcam movie, when the recording has one.
    std::optional<std::filesystem::path> webcamURL;
    WebcamPosition webcamPosition = WebcamPosition::bottomRight;
    double webcamSizeFraction = 0.2;
    // Makes the renderer when the compositor has none; GpuRenderer::create when empty. A null
    // renderer makes every frame fail.
    std::function<std::shared_ptr<GpuRenderer>()> makeRenderer;
};

// Each click with a new identity and its point in source pixels.
std::vector<ClickEvent> clicksInSourcePixels(const std::vector<ClickEvent>& clicks,
                                             double displayScaleFactor);
// Each sample with its point in source pixels.
std::vector<CursorPosition> cursorPositionsInSourcePixels(const std::vector<CursorPosition>& positions,
                                                          double displayScaleFactor);

// Configures `compositor` when it is a ZoomCompositor, as one change; false (and nothing done)
// otherwise.
bool configureZoomCompositor(const std::shared_ptr<media::VideoCompositor>& compositor,
                             const ZoomCompositorSetup& setup);

} // namespace tamrix
