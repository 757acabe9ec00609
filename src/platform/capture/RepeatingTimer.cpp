#include "platform/capture/RepeatingTimer.h"

#include "platform/capture/CaptureError.h"
#include "platform/media/ThreadName.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <sys/timerfd.h>

namespace capture {

RepeatingTimer::RepeatingTimer(std::string threadName, std::chrono::nanoseconds interval,
                               std::function<void()> tick)
    : interval_(interval), tick_(std::move(tick)),
      timer_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {
    if (!timer_.isValid()) throw CaptureError(systemErrorText("timerfd_create", errno));
    if (interval_.count() <= 0) throw CaptureError("A repeating timer needs a positive interval");
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    itimerspec spec{};
    spec.it_value = now; // an absolute deadline that has passed fires at once
    spec.it_interval.tv_sec = static_cast<time_t>(interval_.count() / 1'000'000'000);
    spec.it_interval.tv_nsec = static_cast<long>(interval_.count() % 1'000'000'000);
    if (timerfd_settime(timer_.get(), TFD_TIMER_ABSTIME, &spec, nullptr) != 0)
        throw CaptureError(systemErrorText("timerfd_settime", errno));
    thread_ = std::thread([this] { run(); });
    media::nameThread(thread_, threadName);
}

RepeatingTimer::~RepeatingTimer() {
    stop();
}

void RepeatingTimer::stop() {
    stopping_ = true;
    wake_.notify();
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id())
        return; // the loop sees the flag once this tick returns; the destructor joins from outside
    thread_.join();
}

void RepeatingTimer::run() {
    pollfd fds[2] = {{timer_.get(), POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
    while (!stopping_) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (stopping_ || (fds[1].revents & POLLIN)) return;
        uint64_t expirations = 0;
        if (::read(timer_.get(), &expirations, sizeof expirations) != sizeof expirations) continue;
        tick_();
    }
}

} // namespace capture
