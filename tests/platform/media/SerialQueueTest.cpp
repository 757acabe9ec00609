#include "platform/media/SerialQueue.h"

#include "platform/media/TaskGroup.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace media {
namespace {

TEST(SerialQueueTest, RunsTasksOneAtATimeInOrderFromManyThreads) {
    SerialQueue queue("com.tamrix.test.order");
    std::vector<int> seen; // touched only on the queue
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < 200; ++i) {
                queue.async([&, p, i] {
                    if (running.fetch_add(1) != 0) overlapped = true;
                    seen.push_back(p * 1000 + i);
                    running.fetch_sub(1);
                });
            }
        });
    }
    for (std::thread& producer : producers)
        producer.join();
    queue.sync([] {});
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(seen.size(), 800u);
    // Each producer's tasks keep their order.
    std::vector<int> last(4, -1);
    for (int value : seen) {
        int p = value / 1000;
        EXPECT_GT(value % 1000, last[p]);
        last[p] = value % 1000;
    }
}

TEST(SerialQueueTest, SyncWaitsForEarlierTasksAndWorksFromTheQueueItself) {
    SerialQueue queue("com.tamrix.test.sync");
    std::vector<std::string> steps;
    queue.async([&] { steps.push_back("async"); });
    queue.sync([&] {
        steps.push_back("sync");
        EXPECT_TRUE(queue.isCurrent());
        queue.sync([&] { steps.push_back("nested"); }); // would deadlock if it queued
    });
    EXPECT_EQ(steps, (std::vector<std::string>{"async", "sync", "nested"}));
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("boom"); }), std::runtime_error);
    int after = 0;
    queue.sync([&] { after = 1; }); // the queue survives a throwing task
    EXPECT_EQ(after, 1);
}

// The OS keeps 15 characters of a name; the shared prefix is what goes.
TEST(SerialQueueTest, ThreadIsNamedAfterTheLabelWithoutItsPrefix) {
    const struct {
        const char* label;
        const char* name;
    } cases[] = {
        {"com.tamrix.capture", "capture"},
        {"com.tamrix.recorder.state", "recorder.state"},
        {"com.tamrix.media.composing", "media.composing"},
        {"com.tamrix.an.overly.long.label", "erly.long.label"},
        {"elsewhere.queue", "elsewhere.queue"},
        {"com.tamrix.", "com.tamrix."},
    };
    for (const auto& c : cases) {
        SerialQueue queue(c.label);
        std::string name;
        queue.sync([&] {
            char buffer[32] = {};
            pthread_getname_np(pthread_self(), buffer, sizeof buffer);
            name = buffer;
        });
        EXPECT_EQ(name, c.name) << c.label;
        EXPECT_EQ(queue.label(), c.label);
    }
}

TEST(SerialQueueTest, DestructionRunsWhatIsQueued) {
    std::atomic<int> count{0};
    {
        SerialQueue queue("com.tamrix.test.drain");
        for (int i = 0; i < 100; ++i)
            queue.async([&] { ++count; });
    }
    EXPECT_EQ(count, 100);
}

// The last owner may be one of the queue's own tasks: the destructor then returns at once on the
// queue's thread, the task runs on, and what was queued behind it still runs.
TEST(SerialQueueTest, AQueueMayBeDestroyedByItsOwnTask) {
    auto queue = std::make_shared<SerialQueue>("com.tamrix.test.self");
    std::promise<void> gate;
    std::promise<void> destroyed;
    std::promise<void> behind;
    SerialQueue* raw = queue.get();
    raw->async([queue = std::move(queue), opened = gate.get_future().share(), &destroyed]() mutable {
        opened.wait();
        queue.reset();
        destroyed.set_value(); // after the destructor returned
    });
    raw->async([&behind] { behind.set_value(); });
    gate.set_value();
    auto ranOn = destroyed.get_future();
    auto ranBehind = behind.get_future();
    ASSERT_EQ(ranOn.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(ranBehind.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

TEST(TaskGroupTest, NotifyRunsOnceAfterEveryTaskHasLeft) {
    SerialQueue a("com.tamrix.test.a");
    SerialQueue b("com.tamrix.test.b");
    SerialQueue done("com.tamrix.test.done");
    TaskGroup group;
    std::atomic<int> finished{0};
    std::atomic<int> seenAtNotify{-1};
    std::atomic<int> notifications{0};
    for (int i = 0; i < 50; ++i) {
        group.async(i % 2 ? a : b, [&] { ++finished; });
    }
    group.enter(); // a piece of work that leaves by hand, later
    group.notify(done, [&] {
        seenAtNotify = finished.load();
        ++notifications;
    });
    a.sync([] {});
    b.sync([] {});
    done.sync([] {});
    EXPECT_EQ(notifications, 0); // still one inside
    group.leave();
    group.wait();
    done.sync([] {});
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(seenAtNotify, 50);
}

TEST(TaskGroupTest, NotifyOnAnIdleGroupRunsAtOnceAndWaitReturns) {
    SerialQueue queue("com.tamrix.test.idle");
    TaskGroup group;
    group.wait();
    std::atomic<bool> ran{false};
    group.notify(queue, [&] { ran = true; });
    queue.sync([] {});
    EXPECT_TRUE(ran);
}

// A group that goes away while its tasks run still notifies once they have left.
TEST(TaskGroupTest, AGroupMayGoAwayWhileItsTasksRun) {
    SerialQueue queue("com.tamrix.test.gone");
    SerialQueue done("com.tamrix.test.done");
    std::promise<void> release;
    std::atomic<int> notifications{0};
    {
        TaskGroup group;
        group.async(queue, [held = release.get_future().share()] { held.wait(); });
        group.notify(done, [&] { ++notifications; });
    }
    done.sync([] {});
    EXPECT_EQ(notifications, 0) << "the task is still running";
    release.set_value();
    queue.sync([] {});
    done.sync([] {});
    EXPECT_EQ(notifications, 1);
}

} // namespace
} // namespace media
