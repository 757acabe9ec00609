#include "recording/CursorTimeline.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

std::vector<CursorPosition> samplesAt(std::initializer_list<double> times) {
    std::vector<CursorPosition> samples;
    double x = 0;
    for (double t : times)
        samples.push_back(CursorPosition{x++, 10, t});
    return samples;
}

ClickEvent clickAt(double t, bool right = false) {
    ClickEvent click;
    click.timestamp = t;
    click.isRightClick = right;
    return click;
}

TEST(CursorTimelineTest, TheLastSampleBeforeTheFirstFrameBecomesTheSampleAtZero) {
    auto samples = samplesAt({0.000, 0.016, 0.032, 0.048, 0.064});
    std::vector<ClickEvent> clicks;
    rebaseToMovieStart(samples, clicks, 0.040);
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0], (CursorPosition{2, 10, 0.0})) << "where the pointer was when the movie began";
    EXPECT_NEAR(samples[1].timestamp, 0.008, 1e-12);
    EXPECT_NEAR(samples[2].timestamp, 0.024, 1e-12);
    EXPECT_EQ(samples[1].x, 3);
}

TEST(CursorTimelineTest, ASampleExactlyAtTheFirstFrameNeedsNoEarlierOne) {
    auto samples = samplesAt({0.000, 0.016, 0.032});
    std::vector<ClickEvent> clicks;
    rebaseToMovieStart(samples, clicks, 0.016);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0], (CursorPosition{1, 10, 0.0}));
}

TEST(CursorTimelineTest, EdgeCasesOfTheSampleList) {
    std::vector<ClickEvent> none;
    auto allBefore = samplesAt({0.0, 0.016});
    rebaseToMovieStart(allBefore, none, 1.0);
    ASSERT_EQ(allBefore.size(), 1u) << "only the last sample, held at 0";
    EXPECT_EQ(allBefore[0], (CursorPosition{1, 10, 0.0}));

    auto allAfter = samplesAt({0.5, 0.516});
    rebaseToMovieStart(allAfter, none, 0.25);
    ASSERT_EQ(allAfter.size(), 2u);
    EXPECT_DOUBLE_EQ(allAfter[0].timestamp, 0.25);

    std::vector<CursorPosition> empty;
    rebaseToMovieStart(empty, none, 0.3);
    EXPECT_TRUE(empty.empty());
}

TEST(CursorTimelineTest, ClicksBeforeTheFirstFrameAreDroppedAndTheRestShifted) {
    std::vector<CursorPosition> samples;
    std::vector<ClickEvent> clicks{clickAt(0.1), clickAt(0.5, true), clickAt(2.0)};
    const Uuid kept = clicks[1].id;
    rebaseToMovieStart(samples, clicks, 0.4);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].id, kept);
    EXPECT_TRUE(clicks[0].isRightClick);
    EXPECT_NEAR(clicks[0].timestamp, 0.1, 1e-12);
    EXPECT_NEAR(clicks[1].timestamp, 1.6, 1e-12);
}

} // namespace
} // namespace tamrix
