#pragma once

#include "platform/media/Time.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace media {

class FileAsset;

// A stretch of one track of a movie file placed on a track's timeline: sourceRange of the source
// track plays over targetRange, sped up or slowed down when the two lengths differ.
struct CompositionSegment {
    std::shared_ptr<const FileAsset> source;
    int32_t sourceTrackID = 0;
    TimeRange sourceRange;
    TimeRange targetRange;

    // The source time that plays at a target time, rounded down so that no frame shows early.
    Time sourceTimeAt(Time targetTime) const;
    // The target time at which a source time plays, rounded to the nearest.
    Time targetTimeAt(Time sourceTime) const;
    // This segment cut down to a part of its target range.
    CompositionSegment slice(TimeRange targetPart) const;
    // Source seconds per target second; 0 for an empty target range.
    double speed() const;
};

// The segment whose target range holds t, or null. The segments are sorted by target start and do
// not overlap.
const CompositionSegment* segmentAt(const std::vector<CompositionSegment>& segments, Time t);

} // namespace media
