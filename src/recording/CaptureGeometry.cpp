#include "recording/CaptureGeometry.h"

#include <cmath>

namespace tamrix {
namespace {

int64_t wholePoints(double points) {
    return static_cast<int64_t>(std::trunc(points));
}

} // namespace

StreamSize streamSize(CaptureMode mode, const capture::Display& display,
                      const std::optional<capture::Window>& window, const CodableRect& captureRect,
                      double displayScaleFactor) {
    const auto scale = static_cast<int64_t>(std::trunc(displayScaleFactor));
    StreamSize size;
    switch (mode) {
    case CaptureMode::screen:
        size = {int64_t{display.width} * scale, int64_t{display.height} * scale};
        break;
    case CaptureMode::window:
        if (window)
            size = {wholePoints(window->frame.width) * scale, wholePoints(window->frame.height) * scale};
        break;
    case CaptureMode::area:
        size = {wholePoints(captureRect.width) * scale, wholePoints(captureRect.height) * scale};
        break;
    }
    return StreamSize{evenDown(size.width), evenDown(size.height)};
}

desktop::Rect capturedArea(CaptureMode mode, const capture::Display& display,
                           const CodableRect& captureRect) {
    desktop::Rect rect{captureRect.x, captureRect.y, captureRect.width, captureRect.height};
    if (mode != CaptureMode::window) {
        rect.x += display.frame.x;
        rect.y += display.frame.y;
    }
    return rect;
}

} // namespace tamrix
