#include "render/CompositorLayout.h"

#include "model/EditLimits.h"

#include <cmath>

namespace tamrix {

InsetGeometry insetGeometry(const BackgroundSettings& settings, float sourceWidth, float sourceHeight,
                            float outputWidth, float outputHeight) {
    // A project file may carry any padding and radius; both are kept to what the canvas can show.
    const float k = 1.0f - 2.0f * static_cast<float>(boundedPadding(settings.padding));
    float w = k * outputWidth;
    float h = k * outputHeight;
    const float aspect = sourceWidth / sourceHeight;
    if (w / h < aspect)
        h = w / aspect;
    else
        w = aspect * h;
    return {(outputWidth - w) * 0.5f, (outputHeight - h) * 0.5f, w, h,
            static_cast<float>(boundedCornerRadius(settings.cornerRadius, w, h))};
}

WebcamPlacement webcamPlacement(WebcamPosition position, double sizeFraction, double zoomScale,
                                double outputWidth, double outputHeight, double imageWidth,
                                double imageHeight) {
    double size = sizeFraction * outputWidth;
    if (zoomScale > 1.001) size /= std::sqrt(zoomScale);
    const double m = 0.08 * size;
    const bool left = position == WebcamPosition::topLeft || position == WebcamPosition::bottomLeft;
    const bool top = position == WebcamPosition::topLeft || position == WebcamPosition::topRight;
    const double x = left ? m : outputWidth - size - m;
    const double y = top ? outputHeight - size - m : m;

    WebcamPlacement placement;
    placement.rect = {x, y, size, size};
    placement.cornerRadius = size * 0.27;
    const double a = imageWidth / imageHeight;
    if (a > 1)
        placement.drawRect = {x - (size * a - size) / 2, y, size * a, size};
    else
        placement.drawRect = {x, y - (size / a - size) / 2, size, size / a};
    return placement;
}

std::optional<CursorPoint> interpolatedCursorPosition(const std::vector<CursorPosition>& samples,
                                                      double time) {
    if (samples.empty()) return std::nullopt;
    if (time <= samples.front().timestamp) return CursorPoint{samples.front().x, samples.front().y};
    if (time >= samples.back().timestamp) return CursorPoint{samples.back().x, samples.back().y};
    std::size_t lo = 0, hi = samples.size() - 1;
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (samples[mid].timestamp <= time)
            lo = mid;
        else
            hi = mid;
    }
    const CursorPosition& a = samples[lo];
    const CursorPosition& b = samples[hi];
    const double dt = b.timestamp - a.timestamp;
    if (dt <= 0) return CursorPoint{a.x, a.y};
    const double f = (time - a.timestamp) / dt;
    return CursorPoint{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

} // namespace tamrix
