#pragma once

namespace tamrix {

// A rectangle in points: the captured area of a recording, or a capture area being chosen.
struct CodableRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    friend bool operator==(const CodableRect&, const CodableRect&) = default;
};

} // namespace tamrix
