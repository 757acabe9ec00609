#include "model/SegmentOperations.h"

#include <algorithm>

namespace tamrix {

bool splitSegment(std::vector<TimelineSegment>& segments, double fraction) {
    const auto it = std::find_if(segments.begin(), segments.end(), [&](const TimelineSegment& s) {
        return s.startFraction < fraction && fraction < s.endFraction;
    });
    if (it == segments.end()) return false;
    const TimelineSegment old = *it;
    if (!(fraction - old.startFraction >= 0.005 && old.endFraction - fraction >= 0.005 &&
          old.endFraction - old.startFraction >= 0.01))
        return false;
    TimelineSegment first{Uuid::random(), old.startFraction, fraction, old.speed};
    TimelineSegment second{Uuid::random(), fraction, old.endFraction, old.speed};
    *it = first;
    segments.insert(std::next(it), second);
    return true;
}

bool deleteSegment(std::vector<TimelineSegment>& segments, const Uuid& id) {
    if (segments.size() < 2) return false;
    // Duplicate ids (only from a hand-edited project) must not remove the last segment either.
    const bool keepsOne =
        std::any_of(segments.begin(), segments.end(), [&](const TimelineSegment& s) { return s.id != id; });
    if (!keepsOne) return false;
    std::erase_if(segments, [&](const TimelineSegment& s) { return s.id == id; });
    return true;
}

bool setSegmentSpeed(std::vector<TimelineSegment>& segments, const Uuid& id, double speed) {
    const auto it =
        std::find_if(segments.begin(), segments.end(), [&](const TimelineSegment& s) { return s.id == id; });
    if (it == segments.end()) return false;
    it->speed = speed;
    return true;
}

} // namespace tamrix
