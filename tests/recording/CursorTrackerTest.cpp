#include "recording/CursorTracker.h"

#include "RecorderFakes.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

using test::ScriptedDesktop;

class CursorTrackerTest : public ::testing::Test {
  protected:
    std::unique_ptr<CursorTracker> makeTracker(desktop::Rect rect) {
        CaptureServices services = desktop_.services();
        return std::make_unique<CursorTracker>(rect, services.makePointerSampler(),
                                               services.makeClickMonitor());
    }

    ScriptedDesktop desktop_;
    test::PointerScript& pointer_ = *desktop_.pointer;
};

TEST_F(CursorTrackerTest, SamplesEvery16MillisecondsFromTheRectangleCornerInSecondsSinceCreation) {
    auto tracker = makeTracker(desktop::Rect{100, 50, 640, 480});
    EXPECT_FALSE(pointer_.started()) << "creation starts nothing";
    tracker->start();
    ASSERT_TRUE(pointer_.started());
    EXPECT_TRUE(pointer_.monitorStarted);
    EXPECT_EQ(pointer_.origin, (desktop::Point{100, 50}));
    EXPECT_EQ(pointer_.interval, std::chrono::milliseconds(16));

    const media::Time created = tracker->startTime();
    pointer_.sample(0, 0, created + media::Time{1, 8});
    pointer_.sample(-12.5, 700, created + media::Time{141, 1000});
    std::vector<CursorPosition> positions = tracker->positions();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0], (CursorPosition{0, 0, 0.125}));
    EXPECT_EQ(positions[1].x, -12.5) << "no clamping to the rectangle";
    EXPECT_EQ(positions[1].y, 700);
    EXPECT_DOUBLE_EQ(positions[1].timestamp, 0.141);
}

TEST_F(CursorTrackerTest, EachPressBecomesAClickWithTheDefaultZoom) {
    auto tracker = makeTracker(desktop::Rect{0, 0, 640, 480});
    tracker->start();
    pointer_.press(10, 20, tracker->startTime() + media::Time{1, 2}, false);
    pointer_.press(30, 40, tracker->startTime() + media::Time{1, 1}, true);
    std::vector<ClickEvent> clicks = tracker->clicks();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_FALSE(clicks[0].isRightClick);
    EXPECT_TRUE(clicks[1].isRightClick);
    EXPECT_EQ(clicks[0].x, 10);
    EXPECT_EQ(clicks[1].y, 40);
    EXPECT_DOUBLE_EQ(clicks[0].timestamp, 0.5);
    EXPECT_DOUBLE_EQ(clicks[1].timestamp, 1.0);
    EXPECT_NE(clicks[0].id, clicks[1].id);
    for (const ClickEvent& click : clicks) {
        EXPECT_EQ(click.startOffset, 1.5);
        EXPECT_EQ(click.endOffset, 1.5);
        EXPECT_EQ(click.zoomLevel, 1.5);
    }
}

TEST_F(CursorTrackerTest, StopEndsRecordingAndIsSafeBeforeStartAndTwice) {
    auto tracker = makeTracker(desktop::Rect{0, 0, 640, 480});
    tracker->stop();
    tracker->start();
    pointer_.sample(1, 1, tracker->startTime());
    pointer_.press(1, 1, tracker->startTime(), false);
    tracker->stop();
    tracker->stop();
    EXPECT_TRUE(pointer_.stopped());
    EXPECT_TRUE(pointer_.monitorStopped);

    pointer_.sample(2, 2, tracker->startTime());
    pointer_.press(2, 2, tracker->startTime(), true);
    EXPECT_EQ(tracker->positions().size(), 1u);
    EXPECT_EQ(tracker->positions(), tracker->positions()) << "the lists are frozen";
    EXPECT_EQ(tracker->clicks().size(), 1u);
}

// What cannot be watched is reported, and the rest still records.
TEST_F(CursorTrackerTest, ASamplerThatCannotStartIsReportedAndTheMonitorStillRecords) {
    pointer_.failStartWith("No pointer here");
    std::vector<std::string> errors; // on the caller's thread for the start, then on the queue
    CaptureServices services = desktop_.services();
    CursorTracker tracker(desktop::Rect{0, 0, 640, 480}, services.makePointerSampler(),
                          services.makeClickMonitor(), [&](const std::string& e) { errors.push_back(e); });
    EXPECT_NO_THROW(tracker.start());
    pointer_.press(5, 5, tracker.startTime(), false);
    EXPECT_TRUE(tracker.positions().empty());
    EXPECT_EQ(tracker.clicks().size(), 1u);
    EXPECT_EQ(errors, std::vector<std::string>{"No pointer here"});
}

TEST_F(CursorTrackerTest, ASamplerThatBreaksWhileRunningIsReported) {
    std::vector<std::string> errors;
    CaptureServices services = desktop_.services();
    CursorTracker tracker(desktop::Rect{0, 0, 640, 480}, services.makePointerSampler(),
                          services.makeClickMonitor(), [&](const std::string& e) { errors.push_back(e); });
    tracker.start();
    pointer_.sample(1, 1, tracker.startTime());
    pointer_.fail("The connection to the X server was lost");
    pointer_.sample(2, 2, tracker.startTime());
    EXPECT_EQ(tracker.positions().size(), 1u);
    EXPECT_EQ(errors, std::vector<std::string>{"The connection to the X server was lost"});
}

} // namespace
} // namespace tamrix
