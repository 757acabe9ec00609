#include "model/TimelineTrack.h"

#include <cmath>
#include <utility>

namespace tamrix {

TimelineTrack::TimelineTrack(std::vector<TimelineSegment> segments, double sourceDuration, double width)
    : map_(std::move(segments), std::isfinite(sourceDuration) ? sourceDuration : 0.0),
      sourceDuration_(std::isfinite(sourceDuration) ? sourceDuration : 0.0),
      width_(std::isfinite(width) ? width : 0.0) {
    const double output = map_.totalDuration;
    outputDuration_ = std::isfinite(output) && output > 0.0 ? output : 0.0;
}

bool TimelineTrack::isDrawable() const {
    return sourceDuration_ > 0.0 && outputDuration_ > 0.0 && width_ > 0.0;
}

double TimelineTrack::seekFraction(double x) const {
    if (sourceDuration_ <= 0.0) return 0.0;
    // A track of no width puts every tap at its start.
    const double f = width_ > 0.0 ? x / width_ : 0.0;
    double output = 0.0;
    if (f >= 1.0)
        output = outputDuration_;
    else if (f >= 0.0)
        output = f * outputDuration_;
    return map_.sourceTime(output) / sourceDuration_;
}

std::optional<double> TimelineTrack::xForSourceTime(double sourceTime) const {
    if (!isDrawable() || std::isnan(sourceTime)) return std::nullopt;
    return width_ * map_.outputTime(sourceTime) / outputDuration_;
}

} // namespace tamrix
