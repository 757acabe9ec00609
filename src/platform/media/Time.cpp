#include "platform/media/Time.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace media {
namespace {

__extension__ typedef __int128 Wide; // wide enough for any product of two 64-bit values

constexpr Wide kMaxValue = std::numeric_limits<int64_t>::max();
constexpr Wide kMinValue = std::numeric_limits<int64_t>::min();

// Divides rounding to nearest, halves away from zero.
Wide divideRounded(Wide numerator, Wide denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

Time fromWide(Wide value, int32_t timescale) {
    if (value > kMaxValue || value < kMinValue) return Time::invalid();
    return Time{static_cast<int64_t>(value), timescale, true};
}

// The common timescale of a sum: exact when the lcm fits in 32 bits.
int32_t commonTimescale(int32_t a, int32_t b) {
    int64_t lcm = std::lcm(static_cast<int64_t>(a), static_cast<int64_t>(b));
    if (lcm <= std::numeric_limits<int32_t>::max()) return static_cast<int32_t>(lcm);
    return std::max(a, b);
}

Wide valueAt(Time t, int32_t timescale) {
    if (timescale == t.timescale) return t.value;
    return divideRounded(static_cast<Wide>(t.value) * timescale, t.timescale);
}

Time combine(Time a, Time b, int sign) {
    if (!a.isValid() || !b.isValid()) return Time::invalid();
    int32_t scale = commonTimescale(a.timescale, b.timescale);
    return fromWide(valueAt(a, scale) + sign * valueAt(b, scale), scale);
}

} // namespace

Time Time::fromSeconds(double seconds, int32_t preferredTimescale) {
    if (!std::isfinite(seconds) || preferredTimescale <= 0) return invalid();
    double scaled = std::round(seconds * preferredTimescale);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0) return invalid();
    return Time{static_cast<int64_t>(scaled), preferredTimescale, true};
}

double Time::seconds() const {
    if (!isValid()) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(value) / timescale;
}

Time Time::convertScale(int32_t newTimescale) const {
    if (!isValid() || newTimescale <= 0) return invalid();
    return fromWide(valueAt(*this, newTimescale), newTimescale);
}

Time operator+(Time a, Time b) {
    return combine(a, b, 1);
}
Time operator-(Time a, Time b) {
    return combine(a, b, -1);
}
Time operator-(Time a) {
    return a.isValid() ? fromWide(-static_cast<Wide>(a.value), a.timescale) : a;
}

bool operator==(Time a, Time b) {
    return (a <=> b) == std::strong_ordering::equal;
}

std::strong_ordering operator<=>(Time a, Time b) {
    if (!a.isValid() || !b.isValid()) return a.isValid() <=> b.isValid();
    return static_cast<Wide>(a.value) * b.timescale <=> static_cast<Wide>(b.value) * a.timescale;
}

std::ostream& operator<<(std::ostream& os, Time t) {
    if (!t.isValid()) return os << "invalid";
    return os << t.value << "/" << t.timescale;
}

std::ostream& operator<<(std::ostream& os, const TimeRange& r) {
    return os << "[" << r.start << " +" << r.duration << "]";
}

} // namespace media
