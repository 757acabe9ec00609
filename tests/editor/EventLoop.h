#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <functional>

namespace tamrix::test {

// Runs the event loop until the condition holds; false after the time-out.
inline bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs = 30'000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace tamrix::test
