#include "platform/media/ThreadPriority.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace media {
namespace {

int niceOfThisThread() {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}

// Whatever the system permits, the priority is back when the scope ends; a thread started inside it
// keeps the raised value.
TEST(ThreadPriorityTest, RaisesWhileItLivesAndThreadsStartedMeanwhileInheritIt) {
    const int before = niceOfThisThread();
    int raised = 0;
    int inherited = 0;
    {
        ThreadPriority priority;
        raised = niceOfThisThread();
        std::thread worker([&] { inherited = niceOfThisThread(); });
        worker.join();
    }
    EXPECT_LE(raised, before);
    EXPECT_GE(raised, std::min(before, ThreadPriority::kRaisedNice));
    EXPECT_EQ(inherited, raised);
    EXPECT_EQ(niceOfThisThread(), before);
}

// Drops the privilege that lifts every limit on nice values, where the process has it.
void dropSysNice() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return;
    const unsigned bit = 1u << (CAP_SYS_NICE % 32);
    data[CAP_SYS_NICE / 32].effective &= ~bit;
    data[CAP_SYS_NICE / 32].permitted &= ~bit;
    data[CAP_SYS_NICE / 32].inheritable &= ~bit;
    syscall(SYS_capset, &header, data);
}

// Without the privilege, RLIMIT_NICE decides: the thread goes as far as the limit allows (20 - limit)
// and no further than kRaisedNice; with no allowance it stays as it is, without failing. Each case runs
// in a child process at nice 0, which reports the value it ended with. Limits above the hard limit
// cannot be set without CAP_SYS_RESOURCE; those cases are left out.
TEST(ThreadPriorityTest, WithoutPrivilegeGoesAsFarAsTheNiceLimitAllows) {
    constexpr int kCannotSetUp = 77;
    struct Case {
        rlim_t limit;
        int expected;
    };
    const Case cases[] = {{0, 0}, {20, 0}, {25, -5}, {40, ThreadPriority::kRaisedNice}};
    int ran = 0;
    for (const Case& c : cases) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const pid_t self = gettid();
            rlimit limit{c.limit, c.limit};
            if (setpriority(PRIO_PROCESS, static_cast<id_t>(self), 0) != 0 ||
                setrlimit(RLIMIT_NICE, &limit) != 0)
                _exit(kCannotSetUp);
            dropSysNice();
            // Still able to go below what the limit allows: privileged after all.
            const int floor = 20 - static_cast<int>(c.limit);
            if (floor > ThreadPriority::kRaisedNice) {
                if (setpriority(PRIO_PROCESS, static_cast<id_t>(self), std::min(floor, 0) - 1) == 0)
                    _exit(kCannotSetUp);
            }
            ThreadPriority::raiseForGood();
            _exit(20 + niceOfThisThread());
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == kCannotSetUp) continue;
        ++ran;
        EXPECT_EQ(WEXITSTATUS(status) - 20, c.expected) << "RLIMIT_NICE " << c.limit;
    }
    if (ran == 0) GTEST_SKIP() << "no nice limit could be set up here";
}

} // namespace
} // namespace media
