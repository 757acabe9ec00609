#pragma once

#include "platform/media/Time.h"

#include <cstdint>

namespace capture {

// CLOCK_MONOTONIC, the one clock that every capture source stamps its samples with, so that frames,
// audio, camera and pointer samples line up.
struct MonotonicClock {
    static constexpr int32_t kTimescale = 1'000'000'000;

    static int64_t nowNanoseconds();
    static media::Time now() { return fromNanoseconds(nowNanoseconds()); }
    static media::Time fromNanoseconds(int64_t nanoseconds) { return media::Time{nanoseconds, kTimescale}; }
};

} // namespace capture
