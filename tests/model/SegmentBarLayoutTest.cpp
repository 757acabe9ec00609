#include "model/SegmentBarLayout.h"

#include <gtest/gtest.h>
#include <limits>

namespace tamrix {
namespace {

TimelineSegment segment(double start, double end, double speed = 1.0) {
    return {Uuid::random(), start, end, speed};
}

SegmentBarLayout layout(std::vector<TimelineSegment> segments, double duration = 10, double width = 300) {
    return SegmentBarLayout(TimelineTrack(std::move(segments), duration, width), 12);
}

using Handle = SegmentBarLayout::HandleKind;

TEST(SegmentBarLayout, BlocksAreLaidOutInOutputTime) {
    const auto bar = layout({segment(0, 0.5), segment(0.5, 1, 2.0)});
    ASSERT_TRUE(bar.showsBlocks());
    ASSERT_EQ(bar.blocks().size(), 2u);
    EXPECT_DOUBLE_EQ(bar.totalWeight(), 0.75);
    EXPECT_DOUBLE_EQ(bar.blocks()[0].left, 0);
    EXPECT_DOUBLE_EQ(bar.blocks()[0].width, 200);
    EXPECT_DOUBLE_EQ(bar.blocks()[1].left, 200);
    EXPECT_DOUBLE_EQ(bar.blocks()[1].width, 100);
    EXPECT_FALSE(bar.blocks()[0].showsBadge); // speed 1
    EXPECT_TRUE(bar.blocks()[1].showsBadge);
}

TEST(SegmentBarLayout, ANarrowBlockIsDrawnWiderButHitByItsTrueWidth) {
    const auto bar = layout({segment(0, 0.005), segment(0.005, 1)});
    const auto& narrow = bar.blocks()[0];
    EXPECT_DOUBLE_EQ(narrow.width, 1.5);
    EXPECT_DOUBLE_EQ(narrow.drawnWidth, SegmentBarLayout::minimumDrawnWidth);
    EXPECT_EQ(bar.segmentAt(1), 0u);
    EXPECT_EQ(bar.segmentAt(3), 1u);
}

TEST(SegmentBarLayout, TheBadgeNeedsASpeedOtherThanOneAndMoreThanThirtyPoints) {
    // At 2× the first half weighs a third of the whole.
    const auto halves = [](double width) {
        return layout({segment(0, 0.5, 2.0), segment(0.5, 1)}, 10, width);
    };
    EXPECT_FALSE(halves(87).blocks()[0].showsBadge);
    EXPECT_TRUE(halves(93).blocks()[0].showsBadge);
    EXPECT_FALSE(halves(900).blocks()[1].showsBadge);
}

TEST(SegmentBarLayout, TapsSelectTheFirstBlockUnderThemEvenBeforeTheDurationIsKnown) {
    for (double duration : {10.0, 0.0}) {
        const auto bar = layout({segment(0, 0.5), segment(0.5, 1)}, duration);
        EXPECT_EQ(bar.showsBlocks(), duration > 0);
        const std::pair<double, std::optional<std::size_t>> cases[] = {
            {0, 0},
            {75, 0},
            {150, 0} /* a boundary: the left one */,
            {151, 1},
            {300, 1},
            {-1, std::nullopt},
            {301, std::nullopt},
        };
        for (const auto& [x, index] : cases)
            EXPECT_EQ(bar.segmentAt(x), index) << x << " at duration " << duration;
    }
    EXPECT_FALSE(layout({segment(0.5, 0.5)}).segmentAt(0));
    EXPECT_FALSE(layout({}).segmentAt(0));
}

TEST(SegmentBarLayout, HandlesAreFoundTopmostFirst) {
    const auto bar = layout({segment(0, 0.5), segment(0.5, 1, 2.0)});
    struct Case {
        double x;
        std::optional<Handle> kind;
    };
    const Case cases[] = {
        {-6.5, std::nullopt}, {-5.5, Handle::start}, {21.5, Handle::start},     {23, std::nullopt},
        {150, std::nullopt},  {189.5, std::nullopt}, {190.5, Handle::boundary}, {209.5, Handle::boundary},
        {211, std::nullopt},  {294.5, Handle::end},  {321.5, Handle::end},      {322.5, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto handle = bar.handleAt(c.x);
        ASSERT_EQ(handle.has_value(), c.kind.has_value()) << c.x;
        if (handle) {
            EXPECT_EQ(handle->kind, *c.kind) << c.x;
        }
    }
    // One segment: no boundary handles.
    const auto one = layout({segment(0, 1)});
    EXPECT_EQ(one.handleAt(150), std::nullopt);
    EXPECT_EQ(one.handleAt(300)->kind, Handle::end);
    // No handles without a duration.
    EXPECT_FALSE(layout({segment(0, 1)}, 0).handleAt(0));
}

TEST(SegmentBarLayout, ThePointerTurnsIntoASourceFractionBeyondBothEnds) {
    // 30 s at 1×, a cut, 20 s at 2×: 40 s over 400 points.
    const auto bar = layout({segment(0.2, 0.5), segment(0.6, 0.8, 2.0)}, 100, 400);
    const std::pair<double, double> cases[] = {
        {0, 0.2},   {300, 0.5}, {350, 0.7}, {400, 0.8}, {-100, 0.1}, // 10 s before the start at 1×
        {500, 1.0},                                                  // 10 s after the end at 2×
    };
    for (const auto& [x, fraction] : cases)
        EXPECT_NEAR(bar.sourceFractionAt(x), fraction, 1e-12) << x;
    EXPECT_EQ(layout({segment(0, 1)}, 0).sourceFractionAt(100), 0.0);
}

TEST(SegmentBarLayout, SpeedsFromAHandEditedProjectLineUpWithTheRuler) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double speed : {0.0, -1.0, 1e-300, nan, std::numeric_limits<double>::infinity(), 100.0}) {
        const TimelineTrack track({segment(0, 0.25), segment(0.25, 0.5, speed), segment(0.5, 1)}, 60, 600);
        const SegmentBarLayout bar(track, 12);
        ASSERT_EQ(bar.blocks().size(), 3u) << speed;
        for (std::size_t i = 0; i < 3; ++i) {
            const double end = track.timeMap().segments[i].endFraction * 60;
            // Within the time map's 1/600 s ticks.
            EXPECT_NEAR(bar.blocks()[i].right(), *track.xForSourceTime(end),
                        600.0 / 600 / track.outputDuration() + 1e-9)
                << speed << " block " << i;
        }
        EXPECT_NEAR(bar.blocks().back().right(), 600, 1e-9) << speed;
    }
}

} // namespace
} // namespace tamrix
