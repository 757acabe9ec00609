#pragma once

#include "platform/media/Time.h"

#include <cstdint>

namespace media {

enum class Rounding { down, nearest };

// t × numerator / denominator written at the given timescale. Invalid when an operand is invalid,
// the denominator is zero or the result does not fit.
Time scaleTime(Time t, Time numerator, Time denominator, int32_t timescale, Rounding rounding);

// The timescale that writes both exactly when it fits in 32 bits, else the finer one.
int32_t commonTimescale(int32_t a, int32_t b);

// How many steps of the given length it takes to cover a length: ceil(length / step), 0 for
// lengths of zero or less and for invalid input.
int64_t stepsToCover(Time length, Time step);

} // namespace media
