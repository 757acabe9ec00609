#pragma once

namespace tamrix {

// The camera at one instant: magnification (1 = none) and the centre of the visible part in source
// pixels from the top-left corner.
struct ZoomKeyframe {
    double scale = 1.0;
    double centerX = 0.0;
    double centerY = 0.0;

    friend bool operator==(const ZoomKeyframe&, const ZoomKeyframe&) = default;
};

} // namespace tamrix
