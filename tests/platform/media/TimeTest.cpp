#include "platform/media/Time.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace media {
namespace {

TEST(TimeTest, FromSecondsRoundsToNearestAtTheTimescale) {
    struct Case {
        double seconds;
        int32_t timescale;
        int64_t value;
    };
    const Case cases[] = {
        {1.0, 600, 600},         {0.0, 600, 0},       {1.0 / 60.0, 600, 10}, {0.0012, 600, 1},
        {0.00083, 600, 0},       {-0.0012, 600, -1},  {2.5 / 600, 600, 3},   {-2.5 / 600, 600, -3},
        {105.3, 90000, 9477000}, {33.3333, 30, 1000}, {1e-9, 1000000000, 1},
    };
    for (const Case& c : cases) {
        Time t = Time::fromSeconds(c.seconds, c.timescale);
        EXPECT_TRUE(t.isValid()) << c.seconds;
        EXPECT_EQ(t.timescale, c.timescale) << c.seconds;
        EXPECT_EQ(t.value, c.value) << c.seconds << " at " << c.timescale;
    }
    EXPECT_EQ(Time::fromSeconds(1.5).timescale, 600);
}

TEST(TimeTest, FromSecondsRejectsWhatCannotBeATime) {
    EXPECT_FALSE(Time::fromSeconds(std::numeric_limits<double>::quiet_NaN()).isValid());
    EXPECT_FALSE(Time::fromSeconds(std::numeric_limits<double>::infinity()).isValid());
    EXPECT_FALSE(Time::fromSeconds(1e300).isValid());
    EXPECT_FALSE(Time::fromSeconds(1.0, 0).isValid());
}

TEST(TimeTest, ArithmeticIsExactAcrossTimescales) {
    // 1/3 s + 1/2 s is 5/6 s exactly; in floating point it would not be.
    Time sum = Time{1, 3} + Time{1, 2};
    EXPECT_EQ(sum.timescale, 6);
    EXPECT_EQ(sum.value, 5);

    // Video at 1/90000 minus audio at 1/48000: the lcm keeps it exact.
    Time difference = Time{90000, 90000} - Time{1024, 48000};
    EXPECT_EQ(difference.timescale, 720000);
    EXPECT_EQ(difference.value, 720000 - 1024 * 15);

    // Adding 1/60 s sixty times lands exactly on one second.
    Time t = Time::zero();
    for (int i = 0; i < 60; ++i)
        t = t + Time{1, 60};
    EXPECT_EQ(t, (Time{1, 1}));
    EXPECT_EQ(t.seconds(), 1.0);

    EXPECT_EQ(-(Time{5, 600}), (Time{-1, 120}));
}

TEST(TimeTest, TimescalesWhoseLcmDoesNotFitFallBackToTheFinerOne) {
    Time a{1, 2147483629}; // a large prime
    Time b{1, 2147483587}; // another
    Time sum = a + b;
    EXPECT_EQ(sum.timescale, 2147483629);
    EXPECT_NEAR(sum.seconds(), a.seconds() + b.seconds(), 1e-9);
}

TEST(TimeTest, LargeValuesDoNotOverflowComparisonOrConversion) {
    Time big{std::numeric_limits<int64_t>::max() / 2, 1};
    Time bigger{std::numeric_limits<int64_t>::max() / 2 + 1, 1};
    EXPECT_LT(big.convertScale(1), bigger);
    EXPECT_GT(bigger, (Time{std::numeric_limits<int64_t>::max(), 90000}));
    // A result beyond 64 bits is invalid, never wrapped.
    EXPECT_FALSE(big.convertScale(600).isValid());
    EXPECT_FALSE((Time{std::numeric_limits<int64_t>::max(), 1} + Time{1, 1}).isValid());
}

TEST(TimeTest, ComparisonIsRationalAndInvalidSortsFirst) {
    EXPECT_EQ((Time{300, 600}), (Time{1, 2}));
    EXPECT_LT((Time{599, 600}), (Time{1, 1}));
    EXPECT_GT((Time{1, 1}), (Time{-1, 1}));
    EXPECT_EQ(Time::invalid(), Time::invalid());
    EXPECT_LT(Time::invalid(), (Time{-1000, 1}));
    EXPECT_NE(Time::invalid(), Time::zero());
    EXPECT_FALSE((Time::invalid() + Time{1, 1}).isValid());
    EXPECT_TRUE(std::isnan(Time::invalid().seconds()));
}

TEST(TimeTest, ConvertScaleRoundsHalvesAwayFromZero) {
    EXPECT_EQ((Time{1, 1200}.convertScale(600).value), 1);
    EXPECT_EQ((Time{-1, 1200}.convertScale(600).value), -1);
    EXPECT_EQ((Time{1, 1201}.convertScale(600).value), 0);
    EXPECT_EQ((Time{1001, 30000}.convertScale(90000).value), 3003);
    EXPECT_FALSE((Time{1, 1}.convertScale(0)).isValid());
}

TEST(TimeRangeTest, ContainsIsHalfOpenAndEndAddsDuration) {
    TimeRange range = TimeRange::fromStartEnd(Time{10, 1}, Time{40, 1});
    EXPECT_EQ(range.duration, (Time{30, 1}));
    EXPECT_EQ(range.end(), (Time{40, 1}));
    EXPECT_TRUE(range.contains(Time{10, 1}));
    EXPECT_TRUE(range.contains(Time::fromSeconds(39.999, 1000)));
    EXPECT_FALSE(range.contains(Time{40, 1}));
    EXPECT_FALSE(range.contains(Time::fromSeconds(9.999, 1000)));
    EXPECT_FALSE(range.contains(Time::invalid()));
    EXPECT_FALSE((TimeRange{Time::zero(), Time::zero()}.contains(Time::zero())));
}

} // namespace
} // namespace media
