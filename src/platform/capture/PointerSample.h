#pragma once

#include "platform/media/Time.h"

namespace capture {

// Where the pointer was, in points from the capture rectangle's top-left corner (negative or beyond
// its size when the pointer is outside it), stamped on MonotonicClock.
struct PointerSample {
    double x = 0;
    double y = 0;
    media::Time timestamp;
};

// A left or right button press anywhere on the desktop, where the pointer was at that moment.
struct PointerPress {
    double x = 0;
    double y = 0;
    media::Time timestamp;
    bool isRightClick = false;
};

} // namespace capture
