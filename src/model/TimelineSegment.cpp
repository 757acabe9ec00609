#include "model/TimelineSegment.h"

#include <cmath>
#include <cstdio>

namespace tamrix {

std::optional<TimelineSegment> segmentContaining(double fraction,
                                                 const std::vector<TimelineSegment>& segments) {
    for (const TimelineSegment& segment : segments)
        if (segment.startFraction - 0.0005 <= fraction && fraction <= segment.endFraction + 0.0005)
            return segment;
    return std::nullopt;
}

std::string speedLabel(double speed) {
    // Whole numbers beyond the 64-bit range (only from a hand-edited project) take the
    // fractional form, so the conversion below stays defined.
    if (std::isfinite(speed) && speed == std::trunc(speed) && std::fabs(speed) < 9.2e18)
        return std::to_string(static_cast<long long>(speed)) + "x";
    // Beyond what "%.1f" shows in a badge's width (hundreds of digits for 1e300), exponent form.
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(speed) < 1e15 ? "%.1fx" : "%.3gx", speed);
    return text;
}

} // namespace tamrix
