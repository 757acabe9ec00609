#include "model/TimelineTrack.h"

#include <gtest/gtest.h>
#include <limits>

namespace tamrix {
namespace {

TimelineSegment segment(double start, double end, double speed = 1.0) {
    return {Uuid::random(), start, end, speed};
}

// 30 s at 1×, a cut, 20 s at 2×: 40 s of output over 400 points.
TimelineTrack cutTrack(double duration = 100) {
    return TimelineTrack({segment(0.2, 0.5), segment(0.6, 0.8, 2.0)}, duration, 400);
}

TEST(TimelineTrack, ATapSeeksToTheSourceFractionUnderIt) {
    const TimelineTrack track = cutTrack();
    ASSERT_DOUBLE_EQ(track.outputDuration(), 40.0);
    const std::pair<double, double> cases[] = {
        {-10, 0.2},                         // in the left inset: the first segment's start
        {0, 0.2},   {200, 0.4}, {300, 0.5}, // on the boundary: the earlier segment's end
        {350, 0.7}, {400, 0.8}, {450, 0.8}, // in the right inset: the last segment's end
    };
    for (const auto& [x, fraction] : cases)
        EXPECT_NEAR(track.seekFraction(x), fraction, 1e-12) << x;
}

TEST(TimelineTrack, WithoutASourceDurationTapsSeekToTheStartAndNothingIsDrawn) {
    for (double duration :
         {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const TimelineTrack track = cutTrack(duration);
        EXPECT_EQ(track.seekFraction(200), 0.0) << duration;
        EXPECT_EQ(track.outputDuration(), 0.0) << duration;
        EXPECT_FALSE(track.isDrawable()) << duration;
        EXPECT_FALSE(track.xForSourceTime(30)) << duration;
    }
    EXPECT_FALSE(TimelineTrack({segment(0.2, 0.5)}, 100, 0).isDrawable());
}

TEST(TimelineTrack, APlayheadInACutStandsAtTheBoundaryWhereTheCutWasRemoved) {
    const TimelineTrack track = cutTrack();
    const std::pair<double, double> cases[] = {{20, 0}, {35, 150}, {55, 300}, {70, 350}, {80, 400}, {10, 0}};
    for (const auto& [time, x] : cases) {
        ASSERT_TRUE(track.xForSourceTime(time)) << time;
        EXPECT_NEAR(*track.xForSourceTime(time), x, 1e-9) << time;
    }
}

TEST(TimelineTrack, SpeedsFromAHandEditedProjectGiveABoundedTimeline) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double speed : {0.0, -3.0, 1e-300, nan, std::numeric_limits<double>::infinity()}) {
        const TimelineTrack track({segment(0, 0.5, speed), segment(0.5, 1)}, 600, 800);
        EXPECT_TRUE(track.isDrawable()) << speed;
        EXPECT_LE(track.outputDuration(), 600 / 0.25) << speed;
        const auto x = track.xForSourceTime(450);
        ASSERT_TRUE(x) << speed;
        EXPECT_GT(*x, 0.0) << speed;
        EXPECT_LT(*x, 800.0) << speed;
    }
}

} // namespace
} // namespace tamrix
