#include "XTestSupport.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/capture/XInputClickMonitor.h"
#include "platform/capture/XcbPointerSampler.h"
#include "platform/media/SerialQueue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace capture {
namespace {

using namespace std::chrono_literals;
using testing::TestWindow;

// Moves and clicks through the XTest extension, as a user's mouse would. Moves wait until the
// server has moved the pointer, so a sampler started next cannot read the old position.
void xdotool(const std::string& arguments) {
    std::string command = "xdotool " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Items handed to the cursor queue, in the order they arrived.
template <typename T> class Inbox {
  public:
    void add(const T& item) {
        std::lock_guard lock(mutex_);
        items_.push_back(item);
        changed_.notify_all();
    }
    // Waits until an item passes the test; all items so far.
    template <typename Pred> std::vector<T> waitUntil(Pred pred, std::chrono::seconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return std::any_of(items_.begin(), items_.end(), pred); });
        return items_;
    }
    std::vector<T> waitForCount(size_t count, std::chrono::seconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return items_.size() >= count; });
        return items_;
    }
    std::vector<T> items() {
        std::lock_guard lock(mutex_);
        return items_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<T> items_;
};

class PointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TAMRIX_OPEN_DISPLAY_OR_SKIP(connection_);
        // Positions are in points: a desktop scale left behind by another test would rescale them.
        xcb_delete_property(connection_->get(), connection_->root(), XCB_ATOM_RESOURCE_MANAGER);
        xcb_flush(connection_->get());
    }

    std::unique_ptr<desktop::XcbConnection> connection_;
    Inbox<PointerSample> samples_;
    Inbox<PointerPress> presses_;
    media::SerialQueue queue_{"com.tamrix.cursor"};
};

TEST_F(PointerTest, SamplesEvery16MillisecondsFromTheStart) {
    xdotool("mousemove --sync 600 300");
    XcbPointerSampler sampler;
    sampler.start(
        {100, 50}, 16ms, [this](const PointerSample& s) { samples_.add(s); }, queue_);
    const media::Time returned = MonotonicClock::now();
    std::vector<PointerSample> got = samples_.waitForCount(61);
    sampler.stop();

    ASSERT_GE(got.size(), 61u);
    // Before start returns: whatever the caller starts next comes after it.
    EXPECT_LE(got.front().timestamp, returned) << "the first sample is taken at once";
    std::vector<double> gaps;
    for (size_t i = 1; i < got.size(); ++i)
        gaps.push_back((got[i].timestamp - got[i - 1].timestamp).seconds() * 1000);
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], 16.0, 2.0);
    EXPECT_EQ(got.front().x, 500);
    EXPECT_EQ(got.front().y, 250);
}

TEST_F(PointerTest, SamplesFollowThePointerRelativeToTheCaptureCorner) {
    XcbPointerSampler sampler;
    xdotool("mousemove --sync 100 50");
    sampler.start(
        {100, 50}, 16ms, [this](const PointerSample& s) { samples_.add(s); }, queue_);
    samples_.waitUntil([](const PointerSample& s) { return s.x == 0 && s.y == 0; });
    xdotool("mousemove --sync 40 30");
    samples_.waitUntil([](const PointerSample& s) { return s.x == -60 && s.y == -20; });
    xdotool("mousemove --sync 1900 1000");
    std::vector<PointerSample> got =
        samples_.waitUntil([](const PointerSample& s) { return s.x == 1800 && s.y == 950; });
    sampler.stop();
    queue_.sync([] {});
    size_t afterStop = samples_.items().size();
    std::this_thread::sleep_for(50ms);

    auto seen = [&](double x, double y) {
        return std::any_of(got.begin(), got.end(),
                           [&](const PointerSample& s) { return s.x == x && s.y == y; });
    };
    EXPECT_TRUE(seen(0, 0)) << "at the corner";
    EXPECT_TRUE(seen(-60, -20)) << "left of and above the rectangle";
    EXPECT_TRUE(seen(1800, 950)) << "beyond it";
    queue_.sync([] {});
    EXPECT_EQ(samples_.items().size(), afterStop) << "nothing after stop";
}

TEST_F(PointerTest, LeftAndRightPressesAreSeenWhereThePointerIs) {
    XInputClickMonitor monitor;
    monitor.start(
        {100, 100}, [this](const PointerPress& p) { presses_.add(p); }, queue_);
    const media::Time before = MonotonicClock::now();
    xdotool("mousemove --sync 400 300 click 1");
    xdotool("mousemove --sync 700 500 click 3");
    xdotool("mousemove --sync 710 510 click 2"); // the middle button is not a click here
    xdotool("click 4");                          // nor is the wheel
    std::vector<PointerPress> got = presses_.waitForCount(2);
    std::this_thread::sleep_for(100ms);
    monitor.stop();
    got = presses_.items();

    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].x, 300);
    EXPECT_EQ(got[0].y, 200);
    EXPECT_FALSE(got[0].isRightClick);
    EXPECT_EQ(got[1].x, 600);
    EXPECT_EQ(got[1].y, 400);
    EXPECT_TRUE(got[1].isRightClick);
    EXPECT_GE(got[0].timestamp, before);
    EXPECT_GT(got[1].timestamp, got[0].timestamp);
}

TEST_F(PointerTest, PressesOnOurOwnWindowsAreNotSeen) {
    TestWindow ours(*connection_, TestWindow::ours({800, 600, 200, 200}, 0x00FF00));
    TestWindow other(*connection_, TestWindow::otherApp({200, 600, 200, 200}, 0xFF0000));
    XInputClickMonitor monitor;
    monitor.start(
        {0, 0}, [this](const PointerPress& p) { presses_.add(p); }, queue_);
    xdotool("mousemove --sync 900 700 click 1");
    xdotool("mousemove --sync 300 700 click 3");
    std::vector<PointerPress> got = presses_.waitUntil([](const PointerPress& p) { return p.isRightClick; });
    monitor.stop();

    ASSERT_EQ(got.size(), 1u) << "only the press on the other window";
    EXPECT_TRUE(got[0].isRightClick);
    EXPECT_EQ(got[0].x, 300);
}

// A stop before the start leaves nothing behind that keeps the start from working; a stop ends the
// delivery for good, however often it comes.
TEST_F(PointerTest, StopMayComeBeforeTheStartOrTwiceAndEndsTheDelivery) {
    XInputClickMonitor monitor;
    XcbPointerSampler sampler;
    monitor.stop();
    sampler.stop();
    xdotool("mousemove --sync 300 300");
    monitor.start(
        {0, 0}, [this](const PointerPress& p) { presses_.add(p); }, queue_);
    sampler.start(
        {0, 0}, 16ms, [this](const PointerSample& s) { samples_.add(s); }, queue_);
    xdotool("click 1");
    ASSERT_EQ(presses_.waitForCount(1).size(), 1u);
    ASSERT_FALSE(samples_.waitForCount(1).empty());

    monitor.stop();
    sampler.stop();
    monitor.stop();
    sampler.stop();
    queue_.sync([] {});
    const size_t samplesAtStop = samples_.items().size();
    xdotool("mousemove --sync 500 500 click 1");
    std::this_thread::sleep_for(100ms);
    queue_.sync([] {});
    EXPECT_EQ(presses_.items().size(), 1u) << "a press after the stop";
    EXPECT_EQ(samples_.items().size(), samplesAtStop) << "a sample after the stop";
}

} // namespace
} // namespace capture
