#include "editor/VideoTrimBar.h"

#include "TimelineFixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

using namespace test;

// Half of a 100 s recording at 2×, then half at 1×: 75 s of output over a 300-point track, the
// first block on 0..100 and the second on 100..300.
struct TrimBarFixture : TimelineFixture {
    explicit TrimBarFixture(double duration = 100) : TimelineFixture(duration) {
        setSegments({segment(0, 0.5, 2.0), segment(0.5, 1)});
        bar.resize(300 + 2 * VideoTrimBar::inset, 40);
    }
    // A point of the track in the bar's own coordinates.
    static QPoint at(double trackX) { return QPoint(int(trackX) + VideoTrimBar::inset, 20); }
    void dragFrom(double from, std::initializer_list<double> through) {
        QTest::mousePress(&bar, Qt::LeftButton, {}, at(from));
        for (double x : through)
            QTest::mouseMove(&bar, at(x));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, at(*(through.end() - 1)));
    }
    const TimelineSegment& segmentAt(std::size_t i) const { return state.segments()[i]; }

    VideoTrimBar bar{state, observer};
};

TEST(VideoTrimBar, ATapSeeksThroughTheOutputTimeAndSelectsTheSegmentUnderIt) {
    TrimBarFixture f;
    const struct {
        double x;
        double fraction;
        std::size_t segment;
    } cases[] = {{200, 0.75, 1}, {50, 0.25, 0}, {99, 0.495, 0} /* on the boundary's handle, not dragged */};
    for (const auto& c : cases) {
        QTest::mouseClick(&f.bar, Qt::LeftButton, {}, TrimBarFixture::at(c.x));
        EXPECT_NEAR(f.lastSeekFraction(), c.fraction, 1e-9) << c.x;
        EXPECT_EQ(f.state.selectedSegmentID(), f.segmentAt(c.segment).id) << c.x;
    }
    // In the inset beyond the last block: seeks to the end, selects nothing.
    QTest::mouseClick(&f.bar, Qt::LeftButton, {}, QPoint(int(f.bar.width()) - 2, 20));
    EXPECT_NEAR(f.lastSeekFraction(), 1.0, 1e-9);
    EXPECT_EQ(f.state.selectedSegmentID(), std::nullopt);
}

TEST(VideoTrimBar, BeforeTheDurationIsKnownATapSeeksToTheStartAndStillSelects) {
    TrimBarFixture f(0);
    QTest::mouseClick(&f.bar, Qt::LeftButton, {}, TrimBarFixture::at(200));
    ASSERT_EQ(f.player->seeks.size(), 1u);
    EXPECT_EQ(f.player->seeks.back().seconds, 0.0);
    EXPECT_EQ(f.state.selectedSegmentID(), f.segmentAt(1).id);
}

TEST(VideoTrimBar, TheStartHandleTrimsAlongTheLayoutOfTheDragsStart) {
    TrimBarFixture f;
    f.dragFrom(0, {30});
    // 30 points are 7.5 s of output, 15 s of source at 2×.
    EXPECT_NEAR(f.segmentAt(0).startFraction, 0.15, 1e-9);
    f.dragFrom(0, {40, 100, 150});
    EXPECT_DOUBLE_EQ(f.segmentAt(0).startFraction, 0.5 - 0.005);
    EXPECT_TRUE(f.player->seeks.empty()) << "a drag is not a tap";
    EXPECT_EQ(f.state.selectedSegmentID(), std::nullopt);
}

TEST(VideoTrimBar, TheBoundaryMovesBothNeighboursAndKeepsTheLaterOneItsMinimum) {
    TrimBarFixture f;
    f.dragFrom(100, {200});
    EXPECT_NEAR(f.segmentAt(0).endFraction, 0.75, 1e-9);
    EXPECT_EQ(f.segmentAt(0).endFraction, f.segmentAt(1).startFraction);
    f.dragFrom(f.bar.currentLayout().blocks()[0].right(), {310});
    EXPECT_DOUBLE_EQ(f.segmentAt(1).startFraction, 1 - 0.005);
    EXPECT_EQ(f.segmentAt(0).endFraction, f.segmentAt(1).startFraction);
}

TEST(VideoTrimBar, TheEndHandleIsReachedInTheRightInset) {
    TrimBarFixture f;
    f.dragFrom(310, {150});
    // 150 points are 37.5 s of output: 12.5 s into the second segment.
    EXPECT_NEAR(f.segmentAt(1).endFraction, 0.625, 1e-9);
    EXPECT_EQ(f.segmentAt(0).startFraction, 0.0);
}

TEST(VideoTrimBar, HandlesShowTheResizeCursorWhileHovered) {
    TrimBarFixture f;
    const std::pair<double, bool> cases[] = {{0, true}, {50, false}, {100, true}, {200, false}, {300, true}};
    for (const auto& [x, resize] : cases) {
        hover(&f.bar, TrimBarFixture::at(x));
        EXPECT_EQ(showsResizeCursor(&f.bar), resize) << x;
    }
    hover(&f.bar, TrimBarFixture::at(100));
    leave(&f.bar);
    EXPECT_FALSE(showsResizeCursor(&f.bar));
}

TEST(VideoTrimBar, AnOutputDurationIsShownOnlyOnceItIsKnown) {
    TrimBarFixture unknown(0);
    TrimBarFixture known;
    const QImage empty = unknown.bar.grab().toImage();
    const QImage drawn = known.bar.grab().toImage();
    known.state.setSelectedSegmentID(known.segmentAt(0).id);
    const QImage selected = known.bar.grab().toImage();
    drawn.save(artefactPath("trim-bar.png"));
    selected.save(artefactPath("trim-bar-selected.png"));
    // The blocks' fill stands out of the faint background; without a duration there are none.
    const QPoint inBlock = TrimBarFixture::at(200) + QPoint(0, 14);
    EXPECT_NE(empty.pixel(inBlock), drawn.pixel(inBlock));
    EXPECT_NE(drawn.pixel(TrimBarFixture::at(50) + QPoint(0, 14)),
              selected.pixel(TrimBarFixture::at(50) + QPoint(0, 14)));
}

} // namespace
} // namespace tamrix
