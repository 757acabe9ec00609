#pragma once

#include "platform/capture/FileDescriptor.h"
#include "platform/capture/PollThread.h"

#include <chrono>
#include <functional>
#include <string>

namespace capture {

// Calls a function on a thread of its own, at once and then every interval, on CLOCK_MONOTONIC
// (a timerfd: no slack, ticks stay on the grid of the first one). Ticks missed while a slow tick ran
// are not made up.
class RepeatingTimer {
  public:
    // The thread is named after threadName as media::nameThread does.
    // Without tickAtOnce the first tick comes one interval after the start, for an owner that made the
    // first call itself.
    RepeatingTimer(std::string threadName, std::chrono::nanoseconds interval, std::function<void()> tick,
                   bool tickAtOnce = true);
    // Must not run on the timer's own thread.
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

    // Waits for a running tick; none follows. Called from a tick, it ends the ticks without waiting.
    void stop();

  private:
    bool onReady(short events);

    std::chrono::nanoseconds interval_;
    std::function<void()> tick_;
    FileDescriptor timer_;
    PollThread thread_;
};

} // namespace capture
