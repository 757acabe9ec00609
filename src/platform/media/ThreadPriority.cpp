#include "platform/media/ThreadPriority.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace media {
namespace {

// The thread's nice value; errno tells a real -1 from a failure.
int niceOf(pid_t thread) {
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    return errno == 0 ? nice : 0;
}

// Lowers the thread's nice value as far towards kRaisedNice as it may go.
void lowerNice(pid_t thread, int current) {
    if (current <= ThreadPriority::kRaisedNice) return;
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(thread), ThreadPriority::kRaisedNice) == 0) return;
    // Unprivileged: RLIMIT_NICE allows down to 20 - its value.
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    const int floor = 20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40));
    const int wanted = std::max(floor, ThreadPriority::kRaisedNice);
    if (wanted < current) setpriority(PRIO_PROCESS, static_cast<id_t>(thread), wanted);
}

} // namespace

ThreadPriority::ThreadPriority() : thread_(gettid()), previous_(niceOf(thread_)) {
    lowerNice(thread_, previous_);
}

ThreadPriority::~ThreadPriority() {
    // Raising a nice value back is always permitted.
    if (niceOf(thread_) != previous_) setpriority(PRIO_PROCESS, static_cast<id_t>(thread_), previous_);
}

void ThreadPriority::raiseForGood() {
    const pid_t thread = gettid();
    lowerNice(thread, niceOf(thread));
}

} // namespace media
