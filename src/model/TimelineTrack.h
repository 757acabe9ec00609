#pragma once

#include "model/SegmentTimeMap.h"
#include "model/TimelineSegment.h"

#include <optional>
#include <vector>

namespace tamrix {

// One row of the timeline: a track `width` points wide on which the segments are laid out in
// output time, for a recording of `sourceDuration` seconds. x runs from 0 at the track's leading
// edge to `width`.
class TimelineTrack {
  public:
    TimelineTrack() = default;
    TimelineTrack(std::vector<TimelineSegment> segments, double sourceDuration, double width);

    const SegmentTimeMap& timeMap() const { return map_; }
    double width() const { return width_; }
    double sourceDuration() const { return sourceDuration_; }
    // The output duration, or 0 when it is not a finite positive number.
    double outputDuration() const { return outputDuration_; }
    // Something can be laid out: a known source duration, an output duration and a track.
    bool isDrawable() const;

    // The source fraction a tap at x designates: the output time under x, clamped to the
    // timeline, turned back into source time; 0 while the source duration is unknown.
    double seekFraction(double x) const;
    // Where the output position of a source time lies; none unless the track is drawable.
    // Not clamped to the track.
    std::optional<double> xForSourceTime(double sourceTime) const;

  private:
    SegmentTimeMap map_;
    double sourceDuration_ = 0.0;
    double width_ = 0.0;
    double outputDuration_ = 0.0;
};

} // namespace tamrix
