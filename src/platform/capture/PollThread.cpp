#include "platform/capture/PollThread.h"

#include "platform/capture/CaptureError.h"
#include "platform/media/ThreadName.h"

#include <cerrno>
#include <poll.h>

namespace capture {

PollThread::~PollThread() {
    stop();
}

void PollThread::start(const std::string& label, int fd, Handler handler) {
    if (thread_.joinable()) throw CaptureError("The " + label + " thread is already running");
    handler_ = std::move(handler);
    stopping_ = false;
    wake_.clear();
    thread_ = std::thread([this, fd] { run(fd); });
    media::nameThread(thread_, label);
}

void PollThread::stop() {
    stopping_ = true;
    wake_.notify();
    if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) return;
    thread_.join();
}

void PollThread::run(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
    short events = 0;
    while (!stopping_ && handler_(events)) {
        events = 0;
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (stopping_ || (fds[1].revents & POLLIN)) return;
        events = fds[0].revents;
    }
}

} // namespace capture
