#include "model/EditLimits.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tamrix {
namespace {

double clampedOr(double value, double low, double high, double ifNaN) {
    return std::isnan(value) ? ifNaN : std::clamp(value, low, high);
}

} // namespace

double boundedSpeed(double speed) {
    return clampedOr(speed, EditLimits::minSpeed, EditLimits::maxSpeed, 1.0);
}

std::int64_t boundedFrameRate(std::int64_t frameRate) {
    return std::clamp(frameRate, EditLimits::minFrameRate, EditLimits::maxFrameRate);
}

double boundedPadding(double padding) {
    return clampedOr(padding, 0.0, EditLimits::maxPadding, 0.0);
}

double boundedCornerRadius(double radius, double width, double height) {
    // std::max puts a NaN side at 0.
    const double half = std::max(0.0, std::min(width, height) / 2.0);
    return clampedOr(radius, 0.0, half, 0.0);
}

TimelineSegment boundedSegment(TimelineSegment segment) {
    segment.startFraction = clampedOr(segment.startFraction, 0.0, 1.0, 0.0);
    segment.endFraction = clampedOr(segment.endFraction, 0.0, 1.0, 0.0);
    if (segment.startFraction > segment.endFraction) std::swap(segment.startFraction, segment.endFraction);
    segment.speed = boundedSpeed(segment.speed);
    return segment;
}

} // namespace tamrix
