#include "platform/capture/RepeatingTimer.h"

#include "platform/capture/MonotonicClock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace capture {
namespace {

using namespace std::chrono_literals;

TEST(RepeatingTimerTest, TheFirstTickDoesNotWaitAnInterval) {
    std::atomic<int> count{0};
    RepeatingTimer timer("com.tamrix.test", 10s, [&] { ++count; });
    for (int i = 0; i < 500 && count.load() == 0; ++i)
        std::this_thread::sleep_for(1ms);
    timer.stop();
    EXPECT_EQ(count.load(), 1);
}

TEST(RepeatingTimerTest, WithoutATickAtOnceTheFirstComesAnIntervalAfterTheStart) {
    std::atomic<int64_t> first{0};
    const int64_t started = MonotonicClock::nowNanoseconds();
    RepeatingTimer timer(
        "com.tamrix.test", 50ms,
        [&] {
            if (first.load() == 0) first = MonotonicClock::nowNanoseconds();
        },
        false);
    for (int i = 0; i < 5000 && first.load() == 0; ++i)
        std::this_thread::sleep_for(1ms);
    timer.stop();
    ASSERT_NE(first.load(), 0);
    EXPECT_GE(first.load() - started, 50'000'000);
}

TEST(RepeatingTimerTest, TicksStayOnAFixedGrid) {
    std::vector<int64_t> ticks; // written on the timer thread until stop() has joined it
    std::atomic<int> count{0};
    const int64_t started = MonotonicClock::nowNanoseconds();
    RepeatingTimer timer("com.tamrix.test", 5ms, [&] {
        if (count.load() < 40) ticks.push_back(MonotonicClock::nowNanoseconds());
        ++count;
    });
    while (count.load() < 40)
        std::this_thread::sleep_for(1ms);
    timer.stop();

    ASSERT_GE(ticks.size(), 40u);
    // Ticks stay on the grid of the first one: a late tick does not push the later ones back.
    std::vector<int64_t> phase;
    for (int64_t t : ticks) {
        const int64_t offset = (t - started) % 5'000'000;
        phase.push_back(std::min(offset, 5'000'000 - offset));
    }
    std::nth_element(phase.begin(), phase.begin() + phase.size() / 2, phase.end());
    EXPECT_LT(phase[phase.size() / 2], 1'000'000);
}

TEST(RepeatingTimerTest, NoTickAfterStopAndATickMayStopItsOwnTimer) {
    std::atomic<int> count{0};
    RepeatingTimer* self = nullptr;
    RepeatingTimer timer("com.tamrix.test", 2ms, [&] {
        if (++count == 3) self->stop();
    });
    self = &timer;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(count.load(), 3);
    timer.stop();
    EXPECT_EQ(count.load(), 3);
}

} // namespace
} // namespace capture
