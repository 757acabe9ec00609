#include "platform/media/CompositionSegment.h"

#include "platform/media/TimeScaling.h"

#include <algorithm>

namespace media {
namespace {

// Maps an offset into one range onto the other range, at a timescale that suits the result.
Time mapOffset(Time t, const TimeRange& from, const TimeRange& to, Rounding rounding) {
    if (from.duration.value == 0) return to.start;
    Time offset = t - from.start;
    int32_t scale =
        commonTimescale(commonTimescale(to.start.timescale, to.duration.timescale), offset.timescale);
    return to.start + scaleTime(offset, to.duration, from.duration, scale, rounding);
}

} // namespace

Time CompositionSegment::sourceTimeAt(Time targetTime) const {
    return mapOffset(targetTime, targetRange, sourceRange, Rounding::down);
}

Time CompositionSegment::targetTimeAt(Time sourceTime) const {
    return mapOffset(sourceTime, sourceRange, targetRange, Rounding::nearest);
}

CompositionSegment CompositionSegment::slice(TimeRange targetPart) const {
    CompositionSegment part = *this;
    part.targetRange = targetPart;
    part.sourceRange =
        TimeRange::fromStartEnd(sourceTimeAt(targetPart.start), sourceTimeAt(targetPart.end()));
    return part;
}

double CompositionSegment::speed() const {
    double target = targetRange.duration.seconds();
    return target > 0 ? sourceRange.duration.seconds() / target : 0;
}

const CompositionSegment* segmentAt(const std::vector<CompositionSegment>& segments, Time t) {
    // The last segment that starts at or before t, if it reaches past t.
    auto after =
        std::upper_bound(segments.begin(), segments.end(), t,
                         [](Time time, const CompositionSegment& s) { return time < s.targetRange.start; });
    if (after == segments.begin()) return nullptr;
    const CompositionSegment& candidate = *std::prev(after);
    return candidate.targetRange.contains(t) ? &candidate : nullptr;
}

} // namespace media
