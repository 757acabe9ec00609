#pragma once

#include "platform/capture/WakeEvent.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace capture {

// A thread of its own that waits on one descriptor and calls a handler whenever it is ready, until
// stopped. Stopping wakes the wait through an event, so it never waits for the descriptor.
class PollThread {
  public:
    // Gets the descriptor's poll events; false ends the thread. The first call comes before any wait,
    // with no events, so that a handler can take what its library has already read ahead.
    using Handler = std::function<bool(short events)>;

    PollThread() = default;
    // Stops; must not run on the thread itself.
    ~PollThread();
    PollThread(const PollThread&) = delete;
    PollThread& operator=(const PollThread&) = delete;

    // Starts again after a stop. The thread is named after label as media::nameThread does.
    void start(const std::string& label, int fd, Handler handler);
    // Waits for a running handler; none follows. Called from the handler, it ends the thread without
    // waiting; the next stop from outside joins it.
    void stop();
    bool isRunning() const { return thread_.joinable(); }

  private:
    void run(int fd);

    Handler handler_;
    WakeEvent wake_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace capture
