#pragma once

#include "model/TimelineSegment.h"

#include <cstdint>
#include <vector>

namespace tamrix {

// Maps output time (the edited video: segments back to back at their speeds, cuts removed)
// to source time (the recording's own clock) and back. Times in seconds.
//
// The layout is kept in whole ticks of 1/600 s, which the exported composition is built from too,
// so that the zooms and the cursor of every composed frame are looked up at the frame's own source
// time however many segments there are. Each segment is taken within the edit's limits.
struct SegmentTimeMap {
    static constexpr std::int32_t timescale = 600;

    // One segment on both time lines, in ticks: [sourceStart, sourceStart + sourceLength) of the
    // recording plays over [outputStart, outputStart + outputLength) of the edited video.
    struct Slice {
        std::int64_t sourceStart = 0;
        std::int64_t sourceLength = 0;
        std::int64_t outputStart = 0;
        std::int64_t outputLength = 0;
    };

    std::vector<TimelineSegment> segments;
    double sourceDuration = 0.0;
    // Sum of the segments' output lengths; 0 for no segments.
    double totalDuration = 0.0;

    SegmentTimeMap() = default;
    SegmentTimeMap(std::vector<TimelineSegment> segments, double sourceDuration);

    // In list order, one per segment.
    const std::vector<Slice>& slices() const { return slices_; }

    // An output time on a boundary maps to the end of the earlier segment; beyond the last
    // segment, to its end.
    double sourceTime(double outputTime) const;
    // A source time in a cut maps to where the next segment begins in output time.
    double outputTime(double sourceTime) const;

  private:
    std::vector<Slice> slices_;
};

} // namespace tamrix
