#pragma once

namespace tamrix {

// A rectangle in pixels; which corner is the origin is said where one is used.
struct RectF {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const RectF&, const RectF&) = default;
};

} // namespace tamrix
