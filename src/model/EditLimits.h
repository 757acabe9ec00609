#pragma once

#include "model/TimelineSegment.h"

#include <cstdint>

namespace tamrix {

// The ranges in which the numbers of an edit take effect. The editor offers only values inside
// them, but a project file may carry any number; each value is brought into range where it turns
// into time or geometry, by these functions, so that every export ends in bounded time and memory.
struct EditLimits {
    // The editor's speed menu lies within these.
    static constexpr double minSpeed = 0.25;
    static constexpr double maxSpeed = 4.0;
    static constexpr std::int64_t minFrameRate = 1;
    static constexpr std::int64_t maxFrameRate = 240;
    // A padding of a half leaves no room for the video; beyond it the video would turn inside out.
    static constexpr double maxPadding = 0.5;
};

// Clamped to [minSpeed, maxSpeed]; zero and negative speeds take the minimum, NaN plays at 1.
double boundedSpeed(double speed);
std::int64_t boundedFrameRate(std::int64_t frameRate);
// Clamped to [0, maxPadding]; NaN is no padding.
double boundedPadding(double padding);
// Clamped to [0, half the smaller side of a width × height rectangle]; NaN is square corners.
double boundedCornerRadius(double radius, double width, double height);
// The segment with both fractions within the recording, the start not after the end (a reversed
// segment plays forward), and a bounded speed.
TimelineSegment boundedSegment(TimelineSegment segment);

} // namespace tamrix
