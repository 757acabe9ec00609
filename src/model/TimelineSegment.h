#pragma once

#include "model/Uuid.h"

#include <optional>
#include <string>
#include <vector>

namespace tamrix {

// A slice of the source recording, as fractions of its duration, played at its own speed.
struct TimelineSegment {
    Uuid id = Uuid::random();
    double startFraction = 0.0;
    double endFraction = 1.0;
    // Playback rate; 2 is twice as fast.
    double speed = 1.0;

    friend bool operator==(const TimelineSegment&, const TimelineSegment&) = default;
};

// The first segment, in list order, within 0.0005 of the source fraction; at a shared
// boundary the earlier segment wins.
std::optional<TimelineSegment> segmentContaining(double fraction,
                                                 const std::vector<TimelineSegment>& segments);

// The badge of a speed: "2x" for a whole number, else "%.1fx" ("0.5x").
std::string speedLabel(double speed);

} // namespace tamrix
