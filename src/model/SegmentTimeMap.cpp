#include "model/SegmentTimeMap.h"

#include <utility>

namespace tamrix {

SegmentTimeMap::SegmentTimeMap(std::vector<TimelineSegment> list, double duration)
    : segments(std::move(list)), sourceDuration(duration) {
    for (const TimelineSegment& segment : segments)
        totalDuration += segment.outputLength(sourceDuration);
}

double SegmentTimeMap::sourceTime(double outputTime) const {
    if (segments.empty()) return 0.0;
    const double d = sourceDuration;
    double remaining = outputTime;
    for (const TimelineSegment& segment : segments) {
        const double length = segment.outputLength(d);
        if (remaining <= length) {
            const double start = segment.startFraction * d;
            // A zero-length slice (only from a hand-edited project) would divide 0 by 0.
            if (length == 0.0) return start;
            return start + (segment.endFraction * d - start) * (remaining / length);
        }
        remaining -= length;
    }
    return segments.back().endFraction * d;
}

double SegmentTimeMap::outputTime(double sourceTime) const {
    if (segments.empty()) return 0.0;
    const double fraction = sourceDuration > 0.0 ? sourceTime / sourceDuration : 0.0;
    double accumulated = 0.0;
    for (const TimelineSegment& segment : segments) {
        const double length = segment.outputLength(sourceDuration);
        if (fraction < segment.startFraction) return accumulated;
        if (fraction <= segment.endFraction) {
            const double width = segment.endFraction - segment.startFraction;
            if (width == 0.0) return accumulated;
            return accumulated + (fraction - segment.startFraction) / width * length;
        }
        accumulated += length;
    }
    return accumulated;
}

} // namespace tamrix
