#include "platform/capture/RepeatingTimer.h"

#include "platform/capture/CaptureError.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace capture {

RepeatingTimer::RepeatingTimer(std::string threadName, std::chrono::nanoseconds interval,
                               std::function<void()> tick, bool tickAtOnce)
    : interval_(interval), tick_(std::move(tick)),
      timer_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {
    if (!timer_.isValid()) throw CaptureError(systemErrorText("timerfd_create", errno));
    if (interval_.count() <= 0) throw CaptureError("A repeating timer needs a positive interval");
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    itimerspec spec{};
    spec.it_interval.tv_sec = static_cast<time_t>(interval_.count() / 1'000'000'000);
    spec.it_interval.tv_nsec = static_cast<long>(interval_.count() % 1'000'000'000);
    spec.it_value = now; // an absolute deadline that has passed fires at once
    if (!tickAtOnce) {
        spec.it_value.tv_sec += spec.it_interval.tv_sec;
        spec.it_value.tv_nsec += spec.it_interval.tv_nsec;
        if (spec.it_value.tv_nsec >= 1'000'000'000) {
            spec.it_value.tv_nsec -= 1'000'000'000;
            ++spec.it_value.tv_sec;
        }
    }
    if (timerfd_settime(timer_.get(), TFD_TIMER_ABSTIME, &spec, nullptr) != 0)
        throw CaptureError(systemErrorText("timerfd_settime", errno));
    thread_.start(threadName, timer_.get(), [this](short events) { return onReady(events); });
}

RepeatingTimer::~RepeatingTimer() {
    stop();
}

void RepeatingTimer::stop() {
    thread_.stop();
}

bool RepeatingTimer::onReady(short events) {
    uint64_t expirations = 0;
    if ((events & POLLIN) && ::read(timer_.get(), &expirations, sizeof expirations) == sizeof expirations)
        tick_();
    return true;
}

} // namespace capture
