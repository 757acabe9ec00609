#pragma once

namespace tamrix {

// One mouse sample: points relative to the top-left corner of the capture rectangle
// (x right, y down) and seconds on the recording clock.
struct CursorPosition {
    double x = 0.0;
    double y = 0.0;
    double timestamp = 0.0;

    friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

} // namespace tamrix
