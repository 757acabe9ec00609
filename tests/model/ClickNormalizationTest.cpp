#include "model/ClickNormalization.h"

#include "TestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace tamrix {
namespace {

ClickEvent click(double timestamp, double startOffset = 1.5, double endOffset = 1.5) {
    ClickEvent c;
    c.timestamp = timestamp;
    c.startOffset = startOffset;
    c.endOffset = endOffset;
    return c;
}

// The operation exactly as first written down, whose chain step sets the leader's end from
// the run's last click alone. For freshly recorded clicks the model must agree with it.
void referenceNormalize(std::vector<ClickEvent>& clicks, double d) {
    std::stable_sort(clicks.begin(), clicks.end(),
                     [](const ClickEvent& a, const ClickEvent& b) { return a.timestamp < b.timestamp; });
    auto mx = [](double a, double b) { return std::fmax(a, b); };
    auto mn = [](double a, double b) { return b < a ? b : a; };
    for (ClickEvent& c : clicks) {
        c.startOffset = mx(mn(c.startOffset, c.timestamp), 0.05);
        c.endOffset = mx(mn(c.endOffset, d - c.timestamp), 0.05);
    }
    for (std::size_t i = 0; i < clicks.size();) {
        std::size_t j = i;
        while (j + 1 < clicks.size() && clicks[j + 1].timestamp - clicks[j].timestamp <= 1.5)
            ++j;
        if (j > i) {
            clicks[i].endOffset =
                mn(clicks[j].timestamp + clicks[j].endOffset - clicks[i].timestamp, d - clicks[i].timestamp);
            for (std::size_t k = i + 1; k <= j; ++k)
                clicks[k].startOffset = clicks[k].endOffset = 0.05;
        }
        i = j + 1;
    }
    const std::vector<std::size_t> active = activeClickIndices(clicks, 0, clicks.size());
    for (std::size_t k = 0; k + 1 < active.size(); ++k) {
        ClickEvent& a = clicks[active[k]];
        ClickEvent& b = clicks[active[k + 1]];
        const double gap = b.timestamp - a.timestamp;
        const double need = a.endOffset + b.startOffset;
        if (gap < need) {
            const double ratio = gap / need;
            a.endOffset = mx(a.endOffset * ratio, 0.05);
            b.startOffset = mx(ratio * b.startOffset, 0.05);
        }
    }
}

std::vector<double> offsets(const std::vector<ClickEvent>& clicks) {
    std::vector<double> values;
    for (const ClickEvent& c : clicks) {
        values.push_back(c.startOffset);
        values.push_back(c.endOffset);
    }
    return values;
}

struct Case {
    const char* name;
    std::vector<double> timestamps;
    double duration;
    // Start and end offset of every click, in timestamp order.
    std::vector<double> expected;
};

TEST(NormalizeClickEvents, RecordedClicks) {
    const Case cases[] = {
        {"empty", {}, 10, {}},
        {"near the start", {0.2}, 10, {0.2, 1.5}},
        {"near the end stays active", {9.99}, 10, {1.5, 0.05}},
        {"pair chains", {1.0, 2.0}, 10, {1.0, 2.5, 0.05, 0.05}},
        {"chain of three", {1.0, 2.0, 3.4}, 10, {1.0, 3.9, 0.05, 0.05, 0.05, 0.05}},
        {"exactly 1.5 apart chain", {2.0, 3.5}, 10, {1.5, 3.0, 0.05, 0.05}},
        {"1.6 apart overlap", {1.0, 2.6}, 10, {1.0, 0.8, 0.8, 1.5}},
        {"same timestamp", {4.0, 4.0}, 10, {1.5, 1.5, 0.05, 0.05}},
        {"chain ending past the duration", {9.97, 9.98}, 10, {1.5, 10 - 9.97, 0.05, 0.05}},
        {"chain starting after the duration", {10.5, 11.0}, 10, {1.5, -0.5, 0.05, 0.05}},
        {"far apart untouched", {2.0, 6.0}, 10, {1.5, 1.5, 1.5, 1.5}},
    };
    for (const Case& c : cases) {
        std::vector<ClickEvent> clicks;
        for (const double t : c.timestamps)
            clicks.push_back(click(t));
        normalizeClickEvents(clicks, c.duration);
        const std::vector<double> got = offsets(clicks);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-12) << c.name << " #" << i;
    }
}

TEST(NormalizeClickEvents, SortsStablyAndKeepsEverythingButTheOffsets) {
    ClickEvent late = click(5.0);
    late.x = 10;
    late.isRightClick = true;
    late.zoomLevel = 2.5;
    const ClickEvent early = click(1.0);
    const ClickEvent tieFirst = click(3.0), tieSecond = click(3.0);
    std::vector<ClickEvent> clicks{late, tieFirst, early, tieSecond};
    normalizeClickEvents(clicks, 10);
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks[0].id, early.id);
    EXPECT_EQ(clicks[1].id, tieFirst.id);
    EXPECT_EQ(clicks[2].id, tieSecond.id);
    EXPECT_EQ(clicks[3].id, late.id);
    EXPECT_EQ(clicks[3].x, 10);
    EXPECT_TRUE(clicks[3].isRightClick);
    EXPECT_EQ(clicks[3].zoomLevel, 2.5);
    EXPECT_TRUE(isCollapsedClick(clicks[2]));
    EXPECT_FALSE(isCollapsedClick(clicks[1]));
}

// The bound is 0.05 + 0.01 as doubles add, one step above the literal 0.06: a click whose offsets sit
// exactly on the sum is collapsed, one a step beyond it is not.
TEST(NormalizeClickEvents, CollapseThresholdIsTheDoubleSum) {
    const double sum = 0.05 + 0.01;
    const double beyond = std::nextafter(sum, 1.0);
    EXPECT_TRUE(isCollapsedClick(click(1, sum, sum)));
    EXPECT_TRUE(isCollapsedClick(click(1, 0.06, 0.05)));
    EXPECT_FALSE(isCollapsedClick(click(1, beyond, 0.05)));
    EXPECT_FALSE(isCollapsedClick(click(1, 0.05, beyond)));
    const std::vector<ClickEvent> clicks{click(1, 0.05, 0.05), click(2), click(3, 0.05, 0.06),
                                         click(4, 0.07, 0.05)};
    EXPECT_EQ(activeClickIndices(clicks, 0, 4), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(activeClickIndices(clicks, 2, 4), (std::vector<std::size_t>{3}));
    EXPECT_EQ(activeClickIndices(clicks, 2, 99), (std::vector<std::size_t>{3}));
}

// Recorded clicks in quick series and lone ones, the way people click, within the recording.
std::vector<ClickEvent> recordedClicks(std::mt19937& random, double duration) {
    std::uniform_real_distribution<double> start(0, duration), step(0.05, 2.2);
    std::uniform_int_distribution<int> burst(1, 6), bursts(0, 8);
    std::vector<ClickEvent> clicks;
    for (int b = bursts(random); b > 0; --b) {
        double t = start(random);
        for (int n = burst(random); n > 0 && t <= duration; --n, t += step(random))
            clicks.push_back(click(t));
    }
    std::shuffle(clicks.begin(), clicks.end(), random);
    return clicks;
}

TEST(NormalizeClickEvents, RecordedClicksGiveTheOriginalResult) {
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        const double duration = std::uniform_real_distribution<double>(0.1, 40)(random);
        std::vector<ClickEvent> clicks = recordedClicks(random, duration);
        std::vector<ClickEvent> reference = clicks;
        normalizeClickEvents(clicks, duration);
        referenceNormalize(reference, duration);
        ASSERT_EQ(clicks, reference) << "round " << round;
    }
}

TEST(NormalizeClickEvents, RunningItAgainChangesNothing) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> anyOffset(0, 5);
    for (int round = 0; round < 500; ++round) {
        const double duration = std::uniform_real_distribution<double>(0.1, 40)(random);
        std::vector<ClickEvent> clicks = recordedClicks(random, duration);
        // Half of the lists carry offsets a user or a project file gave them.
        if (round % 2)
            for (ClickEvent& c : clicks)
                c = click(c.timestamp, anyOffset(random), anyOffset(random));
        normalizeClickEvents(clicks, duration);
        const std::vector<ClickEvent> once = clicks;
        normalizeClickEvents(clicks, duration);
        ASSERT_EQ(clicks, once) << "round " << round;
    }
}

TEST(NormalizeClickEvents, ChainZoomsKeepTheirLengthWhenAZoomIsAdded) {
    std::vector<ClickEvent> clicks{click(1.0), click(2.0)};
    normalizeClickEvents(clicks, 10);
    ASSERT_DOUBLE_EQ(clicks[0].endOffset, 2.5);
    clicks.push_back(click(8.0));
    normalizeClickEvents(clicks, 10);
    EXPECT_DOUBLE_EQ(clicks[0].endOffset, 2.5);
    EXPECT_TRUE(isCollapsedClick(clicks[1]));
    EXPECT_DOUBLE_EQ(clicks[2].startOffset, 1.5);
}

TEST(NormalizeClickEvents, AZoomAddedAtTheEndOfAChainExtendsIt) {
    std::vector<ClickEvent> clicks{click(1.0), click(2.0)};
    normalizeClickEvents(clicks, 10);
    clicks.push_back(click(3.0));
    normalizeClickEvents(clicks, 10);
    EXPECT_DOUBLE_EQ(clicks[0].endOffset, 3.5);
    EXPECT_TRUE(isCollapsedClick(clicks[2]));
}

TEST(NormalizeClickEvents, LeftoverWaypointsOfADeletedZoomFormAZoomAgain) {
    // What remains after the leader of a chain was deleted: its collapsed followers.
    std::vector<ClickEvent> clicks{click(2.0, 0.05, 0.05), click(3.0, 0.05, 0.05)};
    normalizeClickEvents(clicks, 10);
    EXPECT_DOUBLE_EQ(clicks[0].endOffset, 1.05);
    EXPECT_FALSE(isCollapsedClick(clicks[0]));
    const std::vector<ClickEvent> once = clicks;
    normalizeClickEvents(clicks, 10);
    EXPECT_EQ(clicks, once);
}

TEST(NormalizeClickEvents, LongChainShortenedByItsNeighbourStaysShortened) {
    // A long chain whose zoom the next click cuts back to end before its last waypoint.
    std::vector<ClickEvent> clicks;
    for (int i = 0; i <= 200; ++i)
        clicks.push_back(click(1.0 + i));
    clicks.push_back(click(202.51));
    normalizeClickEvents(clicks, 300);
    const double leaderEnd = clicks[0].endOffset;
    EXPECT_LT(leaderEnd, 200.05);
    EXPECT_LE(leaderEnd + clicks.back().startOffset, 201.51 + 1e-9);
    normalizeClickEvents(clicks, 300);
    EXPECT_EQ(clicks[0].endOffset, leaderEnd);
}

TEST(NormalizeClickEvents, ZoomsStoppedAtTheMinimumStillMeetTheirNeighbour) {
    // Offsets from a hand-edited file: the short end cannot shrink below 0.05, so the long start
    // gives way and the two zooms meet instead of overlapping.
    std::vector<ClickEvent> clicks{click(10, 1.5, 0.07), click(12, 50, 1.5)};
    normalizeClickEvents(clicks, 100);
    EXPECT_DOUBLE_EQ(clicks[0].endOffset, 0.05);
    EXPECT_NEAR(clicks[0].endOffset + clicks[1].startOffset, 2.0, 1e-12);
}

} // namespace
} // namespace tamrix
