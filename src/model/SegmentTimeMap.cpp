#include "model/SegmentTimeMap.h"

#include "model/EditLimits.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tamrix {
namespace {

// Far beyond any recording, and still exact in a double.
constexpr double kMaxTicks = 1e15;

std::int64_t ticks(double seconds) {
    const double scaled = seconds * SegmentTimeMap::timescale;
    if (std::isnan(scaled)) return 0;
    return std::llround(std::clamp(scaled, -kMaxTicks, kMaxTicks));
}

double seconds(std::int64_t ticks) {
    return static_cast<double>(ticks) / SegmentTimeMap::timescale;
}

} // namespace

SegmentTimeMap::SegmentTimeMap(std::vector<TimelineSegment> list, double duration)
    : segments(std::move(list)), sourceDuration(duration) {
    std::int64_t output = 0;
    for (const TimelineSegment& given : segments) {
        const TimelineSegment segment = boundedSegment(given);
        Slice slice;
        slice.sourceStart = ticks(duration * segment.startFraction);
        slice.sourceLength =
            std::max<std::int64_t>(0, ticks(duration * segment.endFraction) - slice.sourceStart);
        slice.outputStart = output;
        slice.outputLength =
            segment.speed == 1.0 ? slice.sourceLength : ticks(seconds(slice.sourceLength) / segment.speed);
        output += slice.outputLength;
        slices_.push_back(slice);
    }
    totalDuration = seconds(output);
}

double SegmentTimeMap::sourceTime(double outputTime) const {
    if (slices_.empty()) return 0.0;
    for (const Slice& slice : slices_) {
        const double start = seconds(slice.outputStart);
        const double length = seconds(slice.outputLength);
        if (outputTime <= start + length) {
            // A slice of no length (only from a hand-edited project) would divide 0 by 0.
            if (slice.outputLength == 0) return seconds(slice.sourceStart);
            return seconds(slice.sourceStart) + seconds(slice.sourceLength) * ((outputTime - start) / length);
        }
    }
    return seconds(slices_.back().sourceStart + slices_.back().sourceLength);
}

double SegmentTimeMap::outputTime(double sourceTime) const {
    if (slices_.empty()) return 0.0;
    // With no duration every source time is the recording's start.
    const double s = sourceDuration > 0.0 ? sourceTime : 0.0;
    for (const Slice& slice : slices_) {
        const double start = seconds(slice.sourceStart);
        if (s < start) return seconds(slice.outputStart);
        if (s <= start + seconds(slice.sourceLength)) {
            if (slice.sourceLength == 0) return seconds(slice.outputStart);
            return seconds(slice.outputStart) +
                   (s - start) / seconds(slice.sourceLength) * seconds(slice.outputLength);
        }
    }
    return totalDuration;
}

} // namespace tamrix
