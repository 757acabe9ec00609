#include "platform/capture/MonotonicClock.h"

#include <ctime>

namespace capture {

int64_t MonotonicClock::nowNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

} // namespace capture
