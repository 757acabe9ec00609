#include "platform/media/TimeScaling.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace media {
namespace {

__extension__ typedef __int128 Wide;

Wide divide(Wide numerator, Wide denominator, Rounding rounding) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    if (rounding == Rounding::nearest) numerator += numerator >= 0 ? denominator / 2 : -(denominator / 2);
    Wide quotient = numerator / denominator;
    // C++ division truncates; rounding down must go below zero for negative remainders.
    if (rounding == Rounding::down && numerator % denominator != 0 && numerator < 0) --quotient;
    return quotient;
}

} // namespace

Time scaleTime(Time t, Time numerator, Time denominator, int32_t timescale, Rounding rounding) {
    if (!t.isValid() || !numerator.isValid() || !denominator.isValid() || denominator.value == 0 ||
        timescale <= 0)
        return Time::invalid();
    // (t.v / t.ts) × (n.v / n.ts) / (d.v / d.ts) × timescale
    Wide top = static_cast<Wide>(t.value) * numerator.value * denominator.timescale * timescale;
    Wide bottom = static_cast<Wide>(t.timescale) * numerator.timescale * denominator.value;
    Wide value = divide(top, bottom, rounding);
    if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min())
        return Time::invalid();
    return Time{static_cast<int64_t>(value), timescale, true};
}

int32_t commonTimescale(int32_t a, int32_t b) {
    int64_t lcm = std::lcm(static_cast<int64_t>(a), static_cast<int64_t>(b));
    if (lcm > 0 && lcm <= std::numeric_limits<int32_t>::max()) return static_cast<int32_t>(lcm);
    return std::max(a, b);
}

int64_t stepsToCover(Time length, Time step) {
    if (!length.isValid() || !step.isValid() || step.value <= 0 || length.value <= 0) return 0;
    Wide top = static_cast<Wide>(length.value) * step.timescale;
    Wide bottom = static_cast<Wide>(length.timescale) * step.value;
    Wide steps = (top + bottom - 1) / bottom;
    return steps > std::numeric_limits<int64_t>::max() ? std::numeric_limits<int64_t>::max()
                                                       : static_cast<int64_t>(steps);
}

} // namespace media
