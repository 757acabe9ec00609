#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tamrix {

// The ticks of the timeline's ruler over a track `width` points wide that shows `outputDuration`
// seconds of the edited video.
struct RulerLayout {
    // However long the timeline, neither kind of tick is laid out past this many steps, so a
    // duration without bound cannot stall a paint.
    static constexpr std::size_t maxTicks = 5000;

    struct MajorTick {
        double x = 0.0;
        double time = 0.0;
        std::string label;
    };

    // Seconds between major ticks; a duration on a bound takes the smaller step.
    static double step(double outputDuration);
    // "m:ss", with tenths ("m:ss.t") below 10 s for a time off the whole second.
    static std::string label(double time);
    // Where a label `textWidth` wide goes: centred on its tick, never past either end.
    static double labelLeft(double tickX, double textWidth, double width);

    RulerLayout() = default;
    // Empty unless the duration is finite and above 0 and the width above 0.
    RulerLayout(double outputDuration, double width);

    // Minor ticks fall every fifth of a step, except where a major one stands.
    std::vector<double> minorX;
    std::vector<MajorTick> majors;
};

} // namespace tamrix
