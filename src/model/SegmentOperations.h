#pragma once

#include "model/TimelineSegment.h"
#include "model/Uuid.h"

#include <vector>

namespace tamrix {

// The edits of the segment list, on a plain list; AppState runs them on its own list and
// notifies. Each returns whether the list was edited.

// Splits the first segment that strictly contains `fraction` into two with new ids and the
// old speed, when both halves are at least 0.005 long and the segment at least 0.01.
bool splitSegment(std::vector<TimelineSegment>& segments, double fraction);

// Removes every segment with `id`, leaving a gap; refused while fewer than two segments remain.
// Returns true whenever it ran, even when no segment had the id.
bool deleteSegment(std::vector<TimelineSegment>& segments, const Uuid& id);

// Gives the first segment with `id` the speed, unchecked.
bool setSegmentSpeed(std::vector<TimelineSegment>& segments, const Uuid& id, double speed);

} // namespace tamrix
