#include "model/RulerLayout.h"

#include <gtest/gtest.h>
#include <limits>

namespace tamrix {
namespace {

TEST(RulerLayout, EachBoundTakesTheSmallerStep) {
    const std::pair<double, double> cases[] = {
        {0.1, 0.5}, {3, 0.5}, {3.01, 1}, {10, 1},   {10.01, 5}, {30, 5},
        {30.5, 10}, {60, 10}, {61, 30},  {180, 30}, {181, 60},  {36000, 60},
    };
    for (const auto& [duration, step] : cases)
        EXPECT_EQ(RulerLayout::step(duration), step) << duration;
}

TEST(RulerLayout, LabelsShowTenthsOnlyBelowTenSecondsOffTheWholeSecond) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},     {0.5, "0:00.5"}, {2.5, "0:02.5"}, {5, "0:05"},
        {1.005, "0:01"}, {90, "1:30"},    {720, "12:00"},  {10.5, "0:10"},
        {59.9, "0:59"},  {3600, "60:00"}, {-1, "0:00"},    {std::numeric_limits<double>::quiet_NaN(), "0:00"},
    };
    for (const auto& [time, label] : cases)
        EXPECT_EQ(RulerLayout::label(time), label) << time;
}

TEST(RulerLayout, TwoSecondsHaveMajorsEveryHalfSecondAndMinorsBetween) {
    const RulerLayout ruler(2.0, 400);
    ASSERT_EQ(ruler.majors.size(), 5u);
    const char* labels[] = {"0:00", "0:00.5", "0:01", "0:01.5", "0:02"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(ruler.majors[i].x, 100.0 * i);
        EXPECT_EQ(ruler.majors[i].label, labels[i]);
    }
    ASSERT_EQ(ruler.minorX.size(), 16u);
    EXPECT_NEAR(ruler.minorX.front(), 20, 1e-9);
    EXPECT_NEAR(ruler.minorX[4], 120, 1e-9); // 0.5 is a major
    EXPECT_NEAR(ruler.minorX.back(), 380, 1e-9);
    // The first label starts at the left edge, the last ends at the right.
    EXPECT_EQ(RulerLayout::labelLeft(ruler.majors.front().x, 24, 400), 0);
    EXPECT_EQ(RulerLayout::labelLeft(ruler.majors.back().x, 24, 400), 376);
    EXPECT_EQ(RulerLayout::labelLeft(100, 24, 400), 88);
}

TEST(RulerLayout, AMajorJustPastTheEndStandsAtTheRightEdge) {
    const RulerLayout ruler(2.9995, 300);
    ASSERT_EQ(ruler.majors.size(), 7u);
    EXPECT_EQ(ruler.majors.back().x, 300);
    EXPECT_EQ(ruler.majors.back().label, "0:03");
}

TEST(RulerLayout, DurationsWithoutABoundStayEmptyOrCapped) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [duration, width] :
         {std::pair{0.0, 400.0}, {-1.0, 400.0}, {inf, 400.0}, {nan, 400.0}, {10.0, 0.0}, {10.0, nan}}) {
        const RulerLayout ruler(duration, width);
        EXPECT_TRUE(ruler.majors.empty() && ruler.minorX.empty()) << duration << " over " << width;
    }
    for (double huge : {1e9, 1e15, 1e300}) {
        const RulerLayout ruler(huge, 800);
        EXPECT_EQ(ruler.majors.size(), RulerLayout::maxTicks) << huge;
        EXPECT_LE(ruler.minorX.size(), RulerLayout::maxTicks) << huge;
    }
    // Ten hours still get their whole ruler.
    const RulerLayout tenHours(36000, 800);
    EXPECT_EQ(tenHours.majors.size(), 601u);
    EXPECT_EQ(tenHours.majors.back().label, "600:00");
    EXPECT_EQ(tenHours.minorX.size(), 2400u);
}

} // namespace
} // namespace tamrix
