#pragma once

#include <sys/types.h>

namespace media {

// Runs the calling thread ahead of ordinary work while it lives: the lowest nice value the system
// permits, down to kRaisedNice (going below 0 needs CAP_SYS_NICE or an RLIMIT_NICE that allows it).
// Never fails: a thread the system will not raise runs as before. Threads started meanwhile inherit the
// raised value and keep it, which is how an encoder's own workers get it.
class ThreadPriority {
  public:
    static constexpr int kRaisedNice = -10;

    ThreadPriority();
    // Back to the value the thread had.
    ~ThreadPriority();
    ThreadPriority(const ThreadPriority&) = delete;
    ThreadPriority& operator=(const ThreadPriority&) = delete;

    // For a thread that does one live job until it ends: raised for good.
    static void raiseForGood();

  private:
    pid_t thread_;
    int previous_;
};

} // namespace media
