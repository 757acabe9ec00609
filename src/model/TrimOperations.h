#pragma once

#include "model/TimelineSegment.h"

#include <cstddef>
#include <vector>

namespace tamrix {

// The trim bar's drags on a plain segment list. `fraction` is the source fraction the pointer
// designates; each drag keeps every segment it touches at least `minimumTrimmedSegment` long.
// Each returns whether the list changed; a NaN fraction or a missing segment changes nothing.

inline constexpr double minimumTrimmedSegment = 0.005;

// Moves the start of the first segment, never below 0.
bool dragStartHandle(std::vector<TimelineSegment>& segments, double fraction);
// Moves the end of the last segment, never above 1.
bool dragEndHandle(std::vector<TimelineSegment>& segments, double fraction);
// Moves the shared boundary between segments `boundary` and `boundary` + 1: the later one then
// starts exactly where the earlier one ends.
bool dragSegmentBoundary(std::vector<TimelineSegment>& segments, std::size_t boundary, double fraction);

} // namespace tamrix
