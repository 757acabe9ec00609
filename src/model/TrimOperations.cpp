#include "model/TrimOperations.h"

#include <algorithm>
#include <cmath>

namespace tamrix {
namespace {

bool assign(double& field, double value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace

bool dragStartHandle(std::vector<TimelineSegment>& segments, double fraction) {
    if (segments.empty() || std::isnan(fraction)) return false;
    TimelineSegment& first = segments.front();
    return assign(first.startFraction,
                  std::max(std::min(fraction, first.endFraction - minimumTrimmedSegment), 0.0));
}

bool dragEndHandle(std::vector<TimelineSegment>& segments, double fraction) {
    if (segments.empty() || std::isnan(fraction)) return false;
    TimelineSegment& last = segments.back();
    return assign(last.endFraction,
                  std::max(std::min(fraction, 1.0), last.startFraction + minimumTrimmedSegment));
}

bool dragSegmentBoundary(std::vector<TimelineSegment>& segments, std::size_t boundary, double fraction) {
    if (boundary + 1 >= segments.size() || std::isnan(fraction)) return false;
    TimelineSegment& before = segments[boundary];
    TimelineSegment& after = segments[boundary + 1];
    const double f = std::max(std::min(fraction, after.endFraction - minimumTrimmedSegment),
                              before.startFraction + minimumTrimmedSegment);
    const bool endMoved = assign(before.endFraction, f);
    const bool startMoved = assign(after.startFraction, f);
    return endMoved || startMoved;
}

} // namespace tamrix
