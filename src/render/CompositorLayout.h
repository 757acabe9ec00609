#pragma once

#include "model/BackgroundSettings.h"
#include "model/CursorPosition.h"
#include "model/WebcamPosition.h"
#include "render/RectF.h"

#include <optional>
#include <vector>

namespace tamrix {

// Where the compositor puts things on the output canvas of one frame, in output pixels.

// The video's rectangle on the canvas (top-left origin; it is centred, so `y` is also the bottom
// margin) and its corner radius. Computed in float, as the renderer and the shadow key take it.
struct InsetGeometry {
    float x = 0, y = 0, width = 0, height = 0;
    float cornerRadius = 0;

    friend bool operator==(const InsetGeometry&, const InsetGeometry&) = default;
};

// The source keeps its aspect and fits inside the canvas less the padding on each side.
InsetGeometry insetGeometry(const BackgroundSettings& settings, float sourceWidth, float sourceHeight,
                            float outputWidth, float outputHeight);

// The webcam square in its corner and the image's rectangle that covers it, keeping the image's
// aspect and centred on the square; both with their origin at the output's bottom-left corner.
struct WebcamPlacement {
    RectF rect;
    RectF drawRect;
    double cornerRadius = 0;
};

// `zoomScale` is the frame's zoom: the square shrinks while zoomed, so it hides less of the video.
WebcamPlacement webcamPlacement(WebcamPosition position, double sizeFraction, double zoomScale,
                                double outputWidth, double outputHeight, double imageWidth,
                                double imageHeight);

struct CursorPoint {
    double x = 0, y = 0;

    friend bool operator==(const CursorPoint&, const CursorPoint&) = default;
};

// The cursor at `time`, interpolated between the samples around it (sorted by timestamp) and held
// at the first and last sample outside their span; none without samples.
std::optional<CursorPoint> interpolatedCursorPosition(const std::vector<CursorPosition>& samples,
                                                      double time);

} // namespace tamrix
