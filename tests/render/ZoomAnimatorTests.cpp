#include "render/ZoomAnimator.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

constexpr ZoomAnimator::Size hd{1920, 1080};

ClickEvent click(double timestamp, double x, double y, double endOffset = 1.5, double zoomLevel = 2.0,
                 double startOffset = 1.0) {
    ClickEvent c;
    c.x = x;
    c.y = y;
    c.timestamp = timestamp;
    c.startOffset = startOffset;
    c.endOffset = endOffset;
    c.zoomLevel = zoomLevel;
    return c;
}

TEST(ZoomAnimator, NoClicksIsUnzoomedAndCentred) {
    const ZoomAnimator animator({}, hd);
    for (double t : {0.0, 1.0, 100.0})
        EXPECT_EQ(animator.keyframe(t), (ZoomKeyframe{1, 960, 540}));
}

TEST(ZoomAnimator, ScaleFollowsThePhasesOfOneClick) {
    // startOffset 1: lead 0.25, zoom-in 0.75; endOffset 1.5: zoom-out 1.125, hold 0.375.
    const ZoomAnimator animator({click(5.0, 960, 540, 1.5, 3.0, 1.0)}, hd);
    const struct {
        double time;
        double scale;
    } cases[] = {
        {3.9, 1.0},          // before the window
        {4.1, 1.0},          // lead-in
        {4.25, 1.0},         // start of the zoom-in
        {4.625, 2.0},        // halfway through the zoom-in: 1 + 0.5 * (z - 1)
        {5.0, 3.0},          // end of the zoom-in
        {5.375 - 1e-9, 3.0}, // end of the hold
        {6.5, 1.0},          // end of the window
    };
    for (const auto& c : cases)
        EXPECT_NEAR(animator.keyframe(c.time).scale, c.scale, 1e-6) << c.time;
    const double midOut = animator.keyframe(5.375 + 1.125 / 2).scale;
    EXPECT_GT(midOut, 1.0);
    EXPECT_LT(midOut, 3.0);
}

TEST(ZoomAnimator, ZoomOutLengthComesFromEndOffset) {
    // endOffset 1.0: zoom-out 0.9, hold 0.1, so the hold ends at 5.1 and the window at 6.0.
    const ZoomAnimator animator({click(5.0, 960, 540, 1.0, 2.0)}, hd);
    EXPECT_DOUBLE_EQ(animator.keyframe(5.09).scale, 2.0);
    EXPECT_LT(animator.keyframe(5.2).scale, 2.0);
    EXPECT_NEAR(animator.keyframe(6.0).scale, 1.0, 1e-9);
}

TEST(ZoomAnimator, CentreIsClampedInsideTheFrame) {
    const ZoomAnimator animator({click(5.0, 0, 0), click(20.0, 1920, 1080)}, hd);
    EXPECT_EQ(animator.keyframe(5.0), (ZoomKeyframe{2, 480, 270}));
    EXPECT_EQ(animator.keyframe(20.0), (ZoomKeyframe{2, 1440, 810}));
}

TEST(ZoomAnimator, TieKeepsTheEarlierClickInTheList) {
    const ZoomAnimator animator({click(5.0, 600, 500), click(5.0, 1300, 500)}, hd);
    EXPECT_DOUBLE_EQ(animator.keyframe(5.0).centerX, 600);
    const ZoomAnimator reversed({click(5.0, 1300, 500), click(5.0, 600, 500)}, hd);
    EXPECT_DOUBLE_EQ(reversed.keyframe(5.0).centerX, 1300);
}

TEST(ZoomAnimator, IntermediateBoundsAreStrictBeforeAndInclusiveAfter) {
    const ZoomAnimator animator({click(5.0, 500, 500, 1.5), click(6.5, 900, 500), click(5.0, 700, 500)}, hd);
    ASSERT_EQ(animator.intermediates(0).size(), 1u);
    EXPECT_DOUBLE_EQ(animator.intermediates(0)[0].timestamp, 6.5);
}

TEST(ZoomAnimator, PansThroughIntermediatesAndZoomsOutFromTheLast) {
    // Leader at 5 s with endOffset 3; intermediates at 6 s and 7 s; tail after the last is 1 s.
    const ZoomAnimator animator(
        {click(5.0, 600, 400, 3.0, 2.0), click(6.0, 1000, 400, 0.05, 2.0), click(7.0, 1000, 700, 0.05, 2.0)},
        hd);
    EXPECT_EQ(animator.keyframe(4.9), (ZoomKeyframe{animator.keyframe(4.9).scale, 600, 400}));
    const ZoomKeyframe halfway = animator.keyframe(5.5);
    EXPECT_DOUBLE_EQ(halfway.scale, 2.0);
    EXPECT_NEAR(halfway.centerX, 800, 1e-9); // ease-in-out is 0.5 at the middle of a leg
    EXPECT_EQ(animator.keyframe(6.0), (ZoomKeyframe{2, 1000, 400}));
    EXPECT_EQ(animator.keyframe(7.0), (ZoomKeyframe{2, 1000, 700}));
    // Tail 1 s: zoom-out 0.9 s starting 0.1 s after the last intermediate.
    EXPECT_DOUBLE_EQ(animator.keyframe(7.09).scale, 2.0);
    const ZoomKeyframe out = animator.keyframe(7.5);
    EXPECT_LT(out.scale, 2.0);
    EXPECT_DOUBLE_EQ(out.centerX, 1000);
    EXPECT_NEAR(animator.keyframe(8.0).scale, 1.0, 1e-9);
}

TEST(ZoomAnimator, ZoomLevelOfOneNeverMovesTheCamera) {
    const ZoomAnimator animator({click(5.0, 100, 100, 1.5, 1.0)}, hd);
    EXPECT_EQ(animator.keyframe(5.0), (ZoomKeyframe{1, 960, 540}));
}

TEST(ZoomAnimator, ZeroLengthZoomOutDoesNotCountAtItsInstant) {
    const ZoomAnimator animator({click(5.0, 100, 100, 0.0, 2.0)}, hd);
    EXPECT_EQ(animator.keyframe(5.0), (ZoomKeyframe{1, 960, 540}));
}

} // namespace
} // namespace tamrix
