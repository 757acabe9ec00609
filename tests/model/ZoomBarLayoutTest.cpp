#include "model/ZoomBarLayout.h"

#include <gtest/gtest.h>
#include <limits>

namespace tamrix {
namespace {

TimelineSegment segment(double start, double end, double speed = 1.0) {
    return {Uuid::random(), start, end, speed};
}

ClickEvent click(double timestamp, double startOffset = 1.5, double endOffset = 1.5, double zoomLevel = 1.5) {
    ClickEvent c;
    c.timestamp = timestamp;
    c.startOffset = startOffset;
    c.endOffset = endOffset;
    c.zoomLevel = zoomLevel;
    return c;
}

constexpr double kHandle = 10;

// 20 s to 80 s of a 100 s recording kept: 60 s over 600 points, 0.1 s a point.
TimelineTrack keptMiddle() {
    return TimelineTrack({segment(0.2, 0.8)}, 100, 600);
}

TEST(ZoomBlockGeometry, ClipsTheZoomToTheKeptRange) {
    struct Case {
        const char* name;
        ClickEvent click;
        std::optional<ZoomBarLayout::Geometry> geometry;
    };
    const Case cases[] = {
        {"inside", click(50, 2.5, 2.5), ZoomBarLayout::Geometry{275, 50}},
        {"starting before the first segment", click(25, 10, 5), ZoomBarLayout::Geometry{0, 100}},
        {"ending after the last segment", click(75, 5, 10), ZoomBarLayout::Geometry{500, 100}},
        {"short: the minimum width", click(50, 0.1, 0.1), ZoomBarLayout::Geometry{299, 2 * kHandle + 4}},
        {"collapsed", click(50, 0.05, 0.05), std::nullopt},
        {"its timestamp cut away", click(10, 1.5, 15), std::nullopt},
        {"ending before the kept range", click(20, 1, -0.01), std::nullopt},
        {"a NaN offset", click(50, std::numeric_limits<double>::quiet_NaN(), 1), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto geometry = ZoomBarLayout::blockGeometry(c.click, keptMiddle(), kHandle);
        ASSERT_EQ(geometry.has_value(), c.geometry.has_value()) << c.name;
        if (!geometry) continue;
        EXPECT_NEAR(geometry->x0, c.geometry->x0, 1e-9) << c.name;
        EXPECT_NEAR(geometry->width, c.geometry->width, 1e-9) << c.name;
    }
}

TEST(ZoomBlockGeometry, AZoomWhoseTimestampIsInACutHasNoBlockEvenIfItReachesKeptTime) {
    const TimelineTrack track({segment(0, 0.3), segment(0.5, 1)}, 100, 600);
    EXPECT_FALSE(ZoomBarLayout::blockGeometry(click(40, 15, 15), track, kHandle));
    EXPECT_TRUE(ZoomBarLayout::blockGeometry(click(29, 15, 15), track, kHandle));
}

TEST(ZoomBlockGeometry, WithoutDurationsBlocksSitAtTheStartAtTheMinimumWidth) {
    // No duration: fractions of 0.001 s.
    const TimelineTrack none({segment(0, 1)}, 0, 600);
    const auto early = ZoomBarLayout::blockGeometry(click(0.0005, 0.1, 0.1), none, kHandle);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->x0, 0);
    EXPECT_EQ(early->width, 24);
    EXPECT_FALSE(ZoomBarLayout::blockGeometry(click(0.01, 0.1, 0.1), none, kHandle));
    // A duration but no output: every segment is empty.
    const TimelineTrack empty({segment(0.5, 0.5)}, 100, 600);
    const auto geometry = ZoomBarLayout::blockGeometry(click(50, 2, 2), empty, kHandle);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->x0, 0);
    EXPECT_EQ(geometry->width, 24);
    EXPECT_FALSE(ZoomBarLayout::blockGeometry(click(50), TimelineTrack({}, 100, 600), kHandle));
}

TEST(ZoomBarLayout, LabelsShowOnlyOnBlocksWiderThanTheHandlesAndThirtyPoints) {
    // 4.8 s is 48 points, 5.2 s 52.
    const ZoomBarLayout bar({click(30, 2.4, 2.4, 2.0), click(50, 0.05, 0.05), click(60, 2.6, 2.6, 3.0)},
                            keptMiddle(), kHandle);
    ASSERT_EQ(bar.blocks().size(), 2u);
    EXPECT_EQ(bar.blocks()[0].index, 0u);
    EXPECT_FALSE(bar.blocks()[0].showsLabel);
    EXPECT_EQ(bar.blocks()[1].index, 2u);
    EXPECT_TRUE(bar.blocks()[1].showsLabel);
    EXPECT_EQ(bar.blocks()[1].label, "3.0x");
    EXPECT_EQ(ZoomBarLayout::label(1.5), "1.5x");
    EXPECT_EQ(ZoomBarLayout::label(1.25), "1.2x");
}

TEST(ZoomBarLayout, EdgesWinOverMiddlesAndTheNearerEdgeWinsBetweenNeighbours) {
    // Blocks on 100..200 and 200..300.
    const ZoomBarLayout bar({click(35, 5, 5), click(45, 5, 5)}, keptMiddle(), kHandle);
    ASSERT_EQ(bar.blocks().size(), 2u);
    using P = ZoomBarLayout::Part;
    struct Case {
        double x;
        std::optional<std::pair<std::size_t, P>> hit;
    };
    const Case cases[] = {
        {93.5, std::nullopt},         {94.5, {{0, P::leftEdge}}}, {115.5, {{0, P::leftEdge}}},
        {116.5, {{0, P::middle}}},    {150, {{0, P::middle}}},    {198, {{0, P::rightEdge}}},
        {201, {{1, P::leftEdge}}},    {202, {{1, P::leftEdge}}},  {250, {{1, P::middle}}},
        {305.5, {{1, P::rightEdge}}}, {306.5, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto hit = bar.hitAt(c.x);
        ASSERT_EQ(hit.has_value(), c.hit.has_value()) << c.x;
        if (!hit) continue;
        EXPECT_EQ(hit->block, c.hit->first) << c.x;
        EXPECT_EQ(hit->part, c.hit->second) << c.x;
    }
    EXPECT_EQ(bar.blockAt(200), 1u);
    EXPECT_EQ(bar.blockAt(150), 0u);
    EXPECT_FALSE(bar.blockAt(99.5));
    EXPECT_DOUBLE_EQ(bar.secondsPerPoint(), 0.1);
}

} // namespace
} // namespace tamrix
