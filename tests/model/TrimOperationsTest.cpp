#include "model/TrimOperations.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace tamrix {
namespace {

TimelineSegment segment(double start, double end, double speed = 1.0) {
    return {Uuid::random(), start, end, speed};
}

std::vector<TimelineSegment> threeSegments() {
    return {segment(0.1, 0.4), segment(0.4, 0.7, 2.0), segment(0.7, 0.9)};
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TrimHandles, KeepTheTrimInsideTheRecordingAndTheSegmentAtLeastItsMinimum) {
    struct Case {
        const char* name;
        bool end;
        double p;
        double expected;
    };
    const Case cases[] = {
        {"start follows the pointer", false, 0.05, 0.05},
        {"start stops at 0", false, -0.2, 0.0},
        {"start leaves the first segment 0.005", false, 0.5, 0.4 - 0.005},
        {"end follows the pointer", true, 0.95, 0.95},
        {"end stops at 1", true, 1.3, 1.0},
        {"end leaves the last segment 0.005", true, 0.2, 0.7 + 0.005},
    };
    for (const Case& c : cases) {
        auto segments = threeSegments();
        const auto before = segments;
        EXPECT_TRUE(c.end ? dragEndHandle(segments, c.p) : dragStartHandle(segments, c.p)) << c.name;
        auto expected = before;
        (c.end ? expected.back().endFraction : expected.front().startFraction) = c.expected;
        EXPECT_EQ(segments, expected) << c.name;
    }
}

TEST(TrimHandles, ChangeNothingForANaNPointerOrNoSegments) {
    auto segments = threeSegments();
    const auto before = segments;
    EXPECT_FALSE(dragStartHandle(segments, kNaN));
    EXPECT_FALSE(dragEndHandle(segments, kNaN));
    EXPECT_FALSE(dragStartHandle(segments, 0.1)); // already there
    EXPECT_EQ(segments, before);
    std::vector<TimelineSegment> none;
    EXPECT_FALSE(dragStartHandle(none, 0.3));
    EXPECT_FALSE(dragEndHandle(none, 0.3));
}

TEST(SegmentBoundary, MovesBothSidesTogetherWithinTheirMinimums) {
    struct Case {
        const char* name;
        std::size_t boundary;
        double p;
        double expected;
    };
    const Case cases[] = {
        {"follows the pointer", 0, 0.5, 0.5},
        {"leaves the later segment 0.005", 0, 0.9, 0.7 - 0.005},
        {"leaves the earlier segment 0.005", 0, 0.0, 0.1 + 0.005},
        {"the second boundary", 1, 0.8, 0.8},
    };
    for (const Case& c : cases) {
        auto segments = threeSegments();
        ASSERT_TRUE(dragSegmentBoundary(segments, c.boundary, c.p)) << c.name;
        auto expected = threeSegments();
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i].id = segments[i].id;
        expected[c.boundary].endFraction = c.expected;
        expected[c.boundary + 1].startFraction = c.expected;
        EXPECT_EQ(segments, expected) << c.name;
    }
}

TEST(SegmentBoundary, JoinsNeighboursThatHadAGapAndRefusesAMissingBoundary) {
    std::vector<TimelineSegment> gap{segment(0.0, 0.3), segment(0.5, 1.0)};
    ASSERT_TRUE(dragSegmentBoundary(gap, 0, 0.4));
    EXPECT_EQ(gap[0].endFraction, 0.4);
    EXPECT_EQ(gap[1].startFraction, 0.4);
    auto segments = threeSegments();
    const auto before = segments;
    EXPECT_FALSE(dragSegmentBoundary(segments, 2, 0.5));
    EXPECT_FALSE(dragSegmentBoundary(segments, 0, kNaN));
    EXPECT_EQ(segments, before);
    std::vector<TimelineSegment> one{segment(0, 1)};
    EXPECT_FALSE(dragSegmentBoundary(one, 0, 0.5));
}

} // namespace
} // namespace tamrix
