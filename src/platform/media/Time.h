#pragma once

#include <compare>
#include <cstdint>
#include <ostream>

namespace media {

// A rational time (value / timescale seconds). Arithmetic is exact, so times never drift.
struct Time {
    int64_t value = 0;
    int32_t timescale = 600; // > 0 for a valid time
    bool valid = true;

    static Time zero() { return Time{}; }
    static Time invalid() { return Time{0, 0, false}; }
    // Rounds to the nearest value; NaN, infinities and out-of-range seconds give an invalid time.
    static Time fromSeconds(double seconds, int32_t preferredTimescale = 600);

    bool isValid() const { return valid && timescale > 0; }
    double seconds() const;
    // Rounds to the nearest value, halves away from zero.
    Time convertScale(int32_t newTimescale) const;

    // Results take the least common multiple of the two timescales when it fits, else the finer one
    // (rounded). Anything with an invalid operand is invalid.
    friend Time operator+(Time a, Time b);
    friend Time operator-(Time a, Time b);
    friend Time operator-(Time a);
    // Exact rational comparison; an invalid time equals another invalid time and orders before every
    // valid one.
    friend bool operator==(Time a, Time b);
    friend std::strong_ordering operator<=>(Time a, Time b);
    friend std::ostream& operator<<(std::ostream& os, Time t);
};

// [start, start + duration)
struct TimeRange {
    Time start;
    Time duration;

    Time end() const { return start + duration; }
    bool contains(Time t) const { return t >= start && t < end(); }
    static TimeRange fromStartEnd(Time start, Time end) { return TimeRange{start, end - start}; }

    friend bool operator==(const TimeRange&, const TimeRange&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TimeRange& r);
};

} // namespace media
