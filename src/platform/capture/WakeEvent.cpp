#include "platform/capture/WakeEvent.h"

#include "platform/capture/CaptureError.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>

namespace capture {

WakeEvent::WakeEvent() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!fd_.isValid()) throw CaptureError(systemErrorText("eventfd", errno));
}

void WakeEvent::notify() {
    uint64_t one = 1;
    // Only fails when the counter would overflow, and then the thread is awake anyway.
    [[maybe_unused]] ssize_t written = ::write(fd_.get(), &one, sizeof one);
}

} // namespace capture

namespace capture {

void WakeEvent::clear() {
    uint64_t count = 0;
    [[maybe_unused]] ssize_t read = ::read(fd_.get(), &count, sizeof count);
}

} // namespace capture
