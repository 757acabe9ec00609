#pragma once

namespace tamrix {

// The zoom at one instant. A scale of 1 means no zoom; the visible part is 1/scale of the frame's
// width and height, centred on (centerX, centerY) in source pixels from the top-left corner.
struct ZoomKeyframe {
    double scale = 1.0;
    double centerX = 0.0;
    double centerY = 0.0;

    // A scale within rounding of 1 draws as none, so the frame can pass through untouched.
    bool isZoomed() const { return scale > 1.001; }

    friend bool operator==(const ZoomKeyframe&, const ZoomKeyframe&) = default;
};

} // namespace tamrix
