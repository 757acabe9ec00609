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
    // Values only a hand-edited project can carry still give some text, short enough for a badge.
    for (const double odd :
         {1e300, -1e300, 1e300 + 0.5e285, 1.5e15, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_FALSE(speedLabel(odd).empty()) << odd;
        EXPECT_LE(speedLabel(odd).size(), 24u) << odd;
    }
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
}

// Values the editor never writes are taken within the edit's limits, so that the edited length
// stays finite and of the order of the recording's.
TEST(SegmentTimeMap, TakesEachSegmentWithinTheEditsLimits) {
    const struct {
        const char* name;
        TimelineSegment segment;
        double total; // of a 10 s recording
        double sourceAtOne;
    } cases[] = {
        {"speed 0 plays at the slowest", segment(0, 0.5, 0), 20, 0.25},
        {"negative speed", segment(0, 0.5, -3), 20, 0.25},
        {"speed 1e-300", segment(0, 0.5, 1e-300), 20, 0.25},
        {"speed 1e-9", segment(0, 0.5, 1e-9), 20, 0.25},
        {"speed 1e300 plays at the fastest", segment(0, 0.5, 1e300), 1.25, 4},
        {"reversed plays forward", segment(0.5, 0.2), 3, 3},
        {"beyond the recording stops at its end", segment(0.8, 7), 2, 9},
        {"before the recording starts at its start", segment(-3, 0.1), 1, 1},
        {"huge fractions", segment(-1e300, 1e300), 10, 1},
    };
    for (const auto& c : cases) {
        const SegmentTimeMap map({c.segment}, 10);
        EXPECT_NEAR(map.totalDuration, c.total, 1e-9) << c.name;
        EXPECT_NEAR(map.sourceTime(1), c.sourceAtOne, 1e-9) << c.name;
        EXPECT_EQ(map.segments, std::vector<TimelineSegment>{c.segment}) << c.name << ": kept as given";
    }
}

} // namespace
} // namespace tamrix
