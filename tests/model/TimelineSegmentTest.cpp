#include "model/TimelineSegment.h"

#include "model/SegmentTimeMap.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tamrix {
namespace {

TimelineSegment segment(double start, double end, double speed = 1.0) {
    return {Uuid::random(), start, end, speed};
}

TEST(SegmentContaining, FindsTheFirstSegmentWithinTolerance) {
    const std::vector<TimelineSegment> halves{segment(0, 0.5), segment(0.5, 1)};
    const std::pair<double, std::optional<std::size_t>> cases[] = {
        {0.25, 0},    {0.5, 0},
        {0.5002, 0},  {0.5006, 1},
        {1.0004, 1},  {1.001, std::nullopt},
        {-0.0004, 0}, {-0.001, std::nullopt},
    };
    for (const auto& [fraction, index] : cases) {
        const auto found = segmentContaining(fraction, halves);
        if (!index)
            EXPECT_FALSE(found) << fraction;
        else
            EXPECT_EQ(found, halves[*index]) << fraction;
    }
    EXPECT_FALSE(segmentContaining(0.5, {}));
}

TEST(SpeedLabel, WholeSpeedsAsIntegersOthersWithOneDecimal) {
    const std::pair<double, const char*> cases[] = {
        {1, "1x"},     {2, "2x"},      {3.0, "3x"},    {0.5, "0.5x"},
        {1.5, "1.5x"}, {1.25, "1.2x"}, {0.75, "0.8x"}, {-2, "-2x"},
    };
    for (const auto& [speed, label] : cases)
        EXPECT_EQ(speedLabel(speed), label) << speed;
    // Values only a hand-edited project can carry still give some text.
    EXPECT_FALSE(speedLabel(1e300).empty());
    EXPECT_FALSE(speedLabel(std::numeric_limits<double>::infinity()).empty());
    EXPECT_FALSE(speedLabel(std::nan("")).empty());
}

struct MapCase {
    const char* name;
    std::vector<TimelineSegment> segments;
    double duration;
    double total;
    std::vector<std::pair<double, double>> outputToSource;
    std::vector<std::pair<double, double>> sourceToOutput;
};

TEST(SegmentTimeMap, ConvertsBetweenOutputAndSourceTime) {
    const MapCase cases[] = {
        {"whole", {segment(0, 1)}, 10, 10, {{4, 4}, {0, 0}, {10, 10}, {12, 10}}, {{4, 4}, {10, 10}}},
        {"fast first half",
         {segment(0, 0.5, 2), segment(0.5, 1)},
         10,
         7.5,
         {{2.5, 5}, {3, 5.5}, {8, 10}, {1, 2}},
         {{5, 2.5}, {7.5, 5}, {2, 1}, {11, 7.5}}},
        {"middle cut",
         {segment(0, 0.3), segment(0.6, 1)},
         10,
         7,
         {{3, 3}, {3.01, 6.01}, {7, 10}},
         {{4.5, 3}, {7, 4}, {2, 2}}},
        {"empty", {}, 10, 0, {{3, 0}}, {{3, 0}}},
        {"zero duration", {segment(0.2, 1)}, 0, 0, {{0, 0}}, {{5, 0}, {-5, 0}}},
    };
    for (const MapCase& c : cases) {
        const SegmentTimeMap map(c.segments, c.duration);
        EXPECT_DOUBLE_EQ(map.totalDuration, c.total) << c.name;
        EXPECT_EQ(map.segments, c.segments);
        for (const auto& [output, source] : c.outputToSource)
            EXPECT_NEAR(map.sourceTime(output), source, 1e-9) << c.name << " output " << output;
        for (const auto& [source, output] : c.sourceToOutput)
            EXPECT_NEAR(map.outputTime(source), output, 1e-9) << c.name << " source " << source;
    }
}

TEST(SegmentTimeMap, NegativeOutputTimeExtrapolatesIntoTheFirstSegment) {
    const SegmentTimeMap map({segment(0.5, 1)}, 10);
    EXPECT_DOUBLE_EQ(map.sourceTime(-1), 4);
}

TEST(SegmentTimeMap, DegenerateSegmentsFromAFileGiveNumbersNotFailures) {
    const SegmentTimeMap zeroLength({segment(0.4, 0.4), segment(0.5, 1)}, 10);
    EXPECT_DOUBLE_EQ(zeroLength.sourceTime(0), 4);
    EXPECT_DOUBLE_EQ(zeroLength.sourceTime(1), 6);
    EXPECT_DOUBLE_EQ(zeroLength.outputTime(4), 0);
    const SegmentTimeMap stopped({segment(0, 0.5, 0), segment(0.5, 1)}, 10);
    EXPECT_TRUE(std::isinf(stopped.totalDuration));
    EXPECT_FALSE(std::isnan(stopped.sourceTime(3)));
}

} // namespace
} // namespace tamrix
