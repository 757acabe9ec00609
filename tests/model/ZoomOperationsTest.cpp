#include "model/ZoomOperations.h"

#include "TestSupport.h"
#include "model/ClickNormalization.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tamrix {
namespace {

ClickEvent click(double timestamp, double startOffset = 1.5, double endOffset = 1.5) {
    ClickEvent c;
    c.timestamp = timestamp;
    c.startOffset = startOffset;
    c.endOffset = endOffset;
    return c;
}

ClickEvent collapsed(double timestamp) {
    return click(timestamp, 0.05, 0.05);
}

ZoomDragStart snapshot(const ClickEvent& c) {
    return {c.id, c.timestamp, c.startOffset, c.endOffset};
}

constexpr double kDuration = 12.0;

// A at 2 (1..3), B at 6 (4.5..7.5), a collapsed click right after B, D at 10 (9..11).
std::vector<ClickEvent> fourClicks() {
    return {click(2, 1, 1), click(6), collapsed(6.5), click(10, 1, 1)};
}

TEST(ZoomNeighbours, SkipCollapsedClicksAndFallBackToTheRecordingsEnds) {
    const auto clicks = fourClicks();
    EXPECT_DOUBLE_EQ(previousZoomEnd(clicks, 0), 0.0);
    EXPECT_DOUBLE_EQ(previousZoomEnd(clicks, 1), 3.0);
    EXPECT_DOUBLE_EQ(previousZoomEnd(clicks, 3), 7.5); // over the collapsed click to B
    EXPECT_DOUBLE_EQ(nextZoomStart(clicks, 1, kDuration), 9.0);
    EXPECT_DOUBLE_EQ(nextZoomStart(clicks, 3, kDuration), kDuration);
}

TEST(ResizeZoomStart, KeepsTheMinimumThenTheRecordingStartThenThePreviousZoom) {
    struct Case {
        const char* name;
        std::vector<ClickEvent> clicks;
        std::size_t dragged;
        double delta;
        double startOffset;
    };
    const Case cases[] = {
        {"shrinks by the travel", fourClicks(), 1, 1.0, 0.5},
        {"stops at 0.1 s", fourClicks(), 1, 1.45, 0.1},
        {"stops at the previous zoom's end", fourClicks(), 1, -5.0, 3.0},
        {"stops at 0 s", fourClicks(), 0, -5.0, 2.0},
        {"a neighbour closer than 0.1 s wins", {click(2, 1, 3.9375), click(6)}, 1, 10.0, 0.0625},
        {"an overlapping neighbour leaves 0, not less", {click(2, 1, 4.5), click(6)}, 1, 0.0, 0.0},
        {"an unmeasured travel changes nothing", fourClicks(), 1, std::numeric_limits<double>::quiet_NaN(),
         1.5},
    };
    for (const Case& c : cases) {
        auto clicks = c.clicks;
        ASSERT_TRUE(resizeZoomStart(clicks, snapshot(clicks[c.dragged]), c.delta)) << c.name;
        EXPECT_DOUBLE_EQ(clicks[c.dragged].startOffset, c.startOffset) << c.name;
        auto expected = c.clicks;
        expected[c.dragged].startOffset = c.startOffset;
        EXPECT_EQ(clicks, expected) << c.name << ": only the start offset changes";
    }
}

TEST(ResizeZoomEnd, KeepsTheMinimumThenTheRecordingEndThenTheNextZoom) {
    struct Case {
        const char* name;
        std::vector<ClickEvent> clicks;
        std::size_t dragged;
        double delta;
        double endOffset;
    };
    const Case cases[] = {
        {"grows by the travel", fourClicks(), 1, 1.0, 2.5},
        {"stops at the next zoom over a collapsed click", fourClicks(), 1, 5.0, 3.0},
        {"stops at 0.1 s", fourClicks(), 1, -5.0, 0.1},
        {"stops at the recording's end", fourClicks(), 3, 5.0, 2.0},
        {"a neighbour closer than 0.1 s wins", {click(6), click(10, 3.9375, 1)}, 0, -5.0, 0.0625},
        {"an overlapping neighbour leaves 0, not less", {click(6), click(10, 4.5, 1)}, 0, 0.0, 0.0},
        {"a click past the recording's end leaves 0", {click(13)}, 0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        auto clicks = c.clicks;
        ASSERT_TRUE(resizeZoomEnd(clicks, snapshot(clicks[c.dragged]), c.delta, kDuration)) << c.name;
        auto expected = c.clicks;
        expected[c.dragged].endOffset = c.endOffset;
        EXPECT_EQ(clicks, expected) << c.name;
    }
}

TEST(MoveZoom, KeepsTheSpanInTheRecordingAndBetweenItsNeighbours) {
    struct Case {
        const char* name;
        std::vector<ClickEvent> clicks;
        std::size_t dragged;
        double delta;
        double timestamp;
    };
    const Case cases[] = {
        {"moves by the travel", fourClicks(), 1, 1.0, 7.0},
        {"stops at the next zoom", fourClicks(), 1, 5.0, 7.5},
        {"stops at the previous zoom", fourClicks(), 1, -5.0, 4.5},
        {"collapsed clicks do not stop it", {click(6), collapsed(6.5)}, 0, 5.0, 10.5},
        {"stays after 0 s", {click(5, 2, 3)}, 0, -10.0, 2.0},
        {"stays before the end", {click(5, 2, 3)}, 0, 10.0, 9.0},
        {"an overlapping neighbour leaves 0 s, not less", {click(6), click(1, 0, 1)}, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        auto clicks = c.clicks;
        ASSERT_TRUE(moveZoom(clicks, snapshot(clicks[c.dragged]), c.delta, kDuration)) << c.name;
        auto expected = c.clicks;
        expected[c.dragged].timestamp = c.timestamp;
        EXPECT_EQ(clicks, expected) << c.name << ": only the timestamp changes, no re-sort";
    }
}

TEST(ZoomDrag, AppliesTheTravelToTheSnapshotNotToTheLastWrite) {
    auto clicks = fourClicks();
    std::optional<ZoomDragStart> drag;
    const auto first = beginZoomDrag(drag, clicks[1]);
    ASSERT_TRUE(first);
    moveZoom(clicks, *first, 0.5, kDuration);
    const auto again = beginZoomDrag(drag, clicks[1]);
    ASSERT_TRUE(again);
    moveZoom(clicks, *again, 1.0, kDuration);
    EXPECT_DOUBLE_EQ(clicks[1].timestamp, 7.0);
}

TEST(ZoomDrag, WhileOneZoomIsDraggedTheOthersGetNoSnapshot) {
    const auto clicks = fourClicks();
    std::optional<ZoomDragStart> drag;
    ASSERT_TRUE(beginZoomDrag(drag, clicks[0]));
    EXPECT_FALSE(beginZoomDrag(drag, clicks[3]));
    EXPECT_EQ(drag->clickID, clicks[0].id);
    drag.reset(); // the drag's end
    const auto next = beginZoomDrag(drag, clicks[3]);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->clickID, clicks[3].id);
    EXPECT_DOUBLE_EQ(next->timestamp, 10.0);
}

TEST(ZoomDrag, AGoneClickIsLeftAlone) {
    auto clicks = fourClicks();
    const ZoomDragStart stale = snapshot(click(3));
    const auto before = clicks;
    EXPECT_FALSE(resizeZoomStart(clicks, stale, 1.0));
    EXPECT_FALSE(resizeZoomEnd(clicks, stale, 1.0, kDuration));
    EXPECT_FALSE(moveZoom(clicks, stale, 1.0, kDuration));
    EXPECT_EQ(clicks, before);
}

TEST(DeleteZoomWithFoldedClicks, TakesTheCollapsedClicksAfterItUpToItsEnd) {
    const ClickEvent zoom = click(2, 1, 3); // ends at 5
    const ClickEvent before = collapsed(1), same = collapsed(2), inside = collapsed(3), atEnd = collapsed(5),
                     after = collapsed(5.01), other = click(4);
    std::vector<ClickEvent> clicks{before, zoom, same, inside, other, atEnd, after};
    ASSERT_TRUE(deleteZoomWithFoldedClicks(clicks, zoom.id));
    EXPECT_EQ(clicks, (std::vector<ClickEvent>{before, same, other, after}));
    EXPECT_FALSE(deleteZoomWithFoldedClicks(clicks, zoom.id));
    EXPECT_EQ(clicks.size(), 4u);
}

TEST(DeleteZoom, TakesOnlyTheClickItself) {
    const ClickEvent zoom = click(2, 1, 3), inside = collapsed(3);
    std::vector<ClickEvent> clicks{zoom, inside};
    ASSERT_TRUE(deleteZoom(clicks, zoom.id));
    EXPECT_EQ(clicks, std::vector<ClickEvent>{inside});
    EXPECT_FALSE(deleteZoom(clicks, zoom.id));
}

TEST(SetZoomLevel, ChangesTheFirstClickWithTheID) {
    auto clicks = fourClicks();
    EXPECT_TRUE(setZoomLevel(clicks, clicks[1].id, 2.5));
    EXPECT_DOUBLE_EQ(clicks[1].zoomLevel, 2.5);
    EXPECT_FALSE(setZoomLevel(clicks, clicks[1].id, 2.5));
    EXPECT_FALSE(setZoomLevel(clicks, Uuid::random(), 2.0));
}

TEST(MakeZoom, CentresOnTheVideoInPoints) {
    struct Case {
        double width, height, scale, x, y;
    };
    const Case cases[] = {
        {2880, 1800, 2, 720, 450},
        {1920, 1080, 1, 960, 540},
        {1920, 1080, 0, 960, 540},
        {1920, 1080, std::numeric_limits<double>::quiet_NaN(), 960, 540},
    };
    for (const Case& c : cases) {
        const ClickEvent zoom = makeZoom(12.0, c.width, c.height, c.scale);
        EXPECT_DOUBLE_EQ(zoom.x, c.x) << c.scale;
        EXPECT_DOUBLE_EQ(zoom.y, c.y) << c.scale;
        EXPECT_DOUBLE_EQ(zoom.timestamp, 12.0);
        EXPECT_EQ(zoom.startOffset, 1.5);
        EXPECT_EQ(zoom.endOffset, 1.5);
        EXPECT_EQ(zoom.zoomLevel, 1.5);
        EXPECT_FALSE(zoom.isRightClick);
    }
    EXPECT_NE(makeZoom(1, 10, 10, 1).id, makeZoom(1, 10, 10, 1).id);
}

TEST(AddZoom, SortsAndChainsANearbyZoom) {
    std::vector<ClickEvent> clicks{click(20)};
    addZoom(clicks, makeZoom(12, 100, 100, 1), 30);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].timestamp, 12);
    EXPECT_EQ(clicks[1].timestamp, 20);
    const ClickEvent near = makeZoom(12.5, 100, 100, 1);
    addZoom(clicks, near, 30);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[1].id, near.id);
    EXPECT_TRUE(isCollapsedClick(clicks[1]));
}

} // namespace
} // namespace tamrix
