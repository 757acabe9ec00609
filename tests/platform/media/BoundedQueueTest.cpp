#include "platform/media/BoundedQueue.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace media {
namespace {

// A push into a full queue waits for the consumer, and everything comes out in order.
TEST(BoundedQueueTest, AFullQueueHoldsItsProducerBackUntilThereIsRoom) {
    BoundedQueue<int> queue(2);
    ASSERT_TRUE(queue.push(1));
    ASSERT_TRUE(queue.push(2));
    EXPECT_FALSE(queue.hasRoom());
    EXPECT_FALSE(queue.tryPush(99));

    std::atomic<bool> pushed{false};
    std::thread producer([&] {
        EXPECT_TRUE(queue.push(3));
        pushed = true;
    });
    // However long the producer is given, it cannot get past a full queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(pushed);
    EXPECT_EQ(queue.pop(), 1);
    producer.join();
    EXPECT_EQ(queue.pop(), 2);
    EXPECT_EQ(queue.pop(), 3);
    EXPECT_TRUE(queue.hasRoom());
}

TEST(BoundedQueueTest, CloseHandsOutWhatIsQueuedThenEnds) {
    BoundedQueue<int> queue(4);
    queue.push(1);
    queue.push(2);
    queue.close();
    EXPECT_FALSE(queue.push(3));
    EXPECT_FALSE(queue.tryPush(3));
    std::optional<int> item;
    EXPECT_EQ(queue.pop(item), BoundedQueue<int>::Popped::item);
    EXPECT_EQ(item, 1);
    EXPECT_EQ(queue.pop(), 2);
    EXPECT_EQ(queue.pop(item), BoundedQueue<int>::Popped::end);
    EXPECT_FALSE(queue.isAborted());
}

// An abort lets go of a producer blocked on a full queue and of a consumer blocked on an empty one,
// and drops what was queued at once.
TEST(BoundedQueueTest, AbortWakesBothSidesAndDropsTheQueue) {
    BoundedQueue<std::shared_ptr<int>> full(1);
    auto held = std::make_shared<int>(7);
    full.push(held);
    auto blockedPush = std::async(std::launch::async, [&] { return full.push(std::make_shared<int>(8)); });

    BoundedQueue<int> empty(1);
    auto blockedPop = std::async(std::launch::async, [&] {
        std::optional<int> item;
        return empty.pop(item);
    });

    full.abort();
    empty.abort();
    EXPECT_FALSE(blockedPush.get());
    EXPECT_EQ(blockedPop.get(), BoundedQueue<int>::Popped::aborted);
    EXPECT_EQ(held.use_count(), 1); // the queued copy is gone
    EXPECT_TRUE(full.isAborted());
    EXPECT_FALSE(full.pop().has_value());
    EXPECT_FALSE(full.tryPush(held));
}

} // namespace
} // namespace media
