#pragma once

#include "model/TimelineSegment.h"

#include <vector>

namespace tamrix {

// Maps output time (the edited video: segments back to back at their speeds, cuts removed)
// to source time (the recording's own clock) and back. Times in seconds.
struct SegmentTimeMap {
    std::vector<TimelineSegment> segments;
    double sourceDuration = 0.0;
    // Sum of the segments' output lengths; 0 for no segments.
    double totalDuration = 0.0;

    SegmentTimeMap() = default;
    SegmentTimeMap(std::vector<TimelineSegment> segments, double sourceDuration);

    // An output time on a boundary maps to the end of the earlier segment; beyond the last
    // segment, to its end.
    double sourceTime(double outputTime) const;
    // A source time in a cut maps to where the next segment begins in output time.
    double outputTime(double sourceTime) const;
};

} // namespace tamrix
