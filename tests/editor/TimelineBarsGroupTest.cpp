#include "editor/TimelineBarsGroup.h"

#include "TimelineFixture.h"
#include "editor/VideoTrimBar.h"
#include "editor/ZoomEventsBar.h"

#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

using namespace test;

constexpr int kTrack = 600;
constexpr int kRulerY = TimelineBarsGroup::gripOverhang + TimelineBarsGroup::tickHeight / 2;

struct GroupFixture : TimelineFixture {
    explicit GroupFixture(double duration = 100) : TimelineFixture(duration) {
        group.resize(kTrack + 2 * TimelineBarsGroup::hPad, group.height());
    }
    TimelineBarsGroup group{state, observer};
};

TEST(TimelineBarsGroup, StacksTheRulerTheBarsAndAGapAtTheirFixedHeights) {
    GroupFixture f;
    f.group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.group));
    EXPECT_EQ(f.group.height(), TimelineBarsGroup::gripOverhang + 104);
    EXPECT_EQ(f.group.trimBar()->geometry(), QRect(0, 18, f.group.width(), 40));
    EXPECT_EQ(f.group.zoomBar()->geometry(), QRect(0, 62, f.group.width(), 44));
}

TEST(TimelineBarsGroup, ARulerTapSeeksThroughTheOutputTimeInsetsIncluded) {
    GroupFixture f;
    // 30 s at 1×, a cut, 20 s at 2×: 40 s of output.
    f.setSegments({segment(0.2, 0.5), segment(0.6, 0.8, 2.0)});
    const std::pair<int, double> cases[] = {
        {16 + 450, 0.5}, {16 + 300, 0.4}, {16 + 525, 0.7}, {5, 0.2}, {kTrack + 28, 0.8}};
    for (const auto& [x, fraction] : cases) {
        QTest::mouseClick(&f.group, Qt::LeftButton, {}, QPoint(x, kRulerY));
        EXPECT_NEAR(f.lastSeekFraction(), fraction, 1e-9) << x;
    }
}

TEST(TimelineBarsGroup, WithoutADurationThereIsNoPlayheadAndARulerTapSeeksToTheStart) {
    GroupFixture f(0);
    EXPECT_EQ(f.group.playheadX(), std::nullopt);
    QTest::mouseClick(&f.group, Qt::LeftButton, {}, QPoint(300, kRulerY));
    ASSERT_EQ(f.player->seeks.size(), 1u);
    EXPECT_EQ(f.player->seeks.back().seconds, 0);
}

TEST(TimelineBarsGroup, ThePlayheadFollowsTheOutputPositionOfTheCurrentTime) {
    GroupFixture f;
    f.setSegments({segment(0.2, 0.5), segment(0.6, 0.8, 2.0)});
    // In a cut it stands where the cut was removed.
    const std::pair<double, double> cases[] = {{35, 225}, {55, 450}, {70, 525}};
    for (const auto& [time, x] : cases) {
        f.player->tick(time);
        ASSERT_TRUE(f.group.playheadX()) << time;
        EXPECT_NEAR(*f.group.playheadX(), TimelineBarsGroup::hPad + x, 1e-9) << time;
    }
}

TEST(TimelineBarsGroup, TapsGoThroughThePlayheadToTheBarsBeneath) {
    GroupFixture f;
    f.setSegments({segment(0, 0.5), segment(0.5, 1)});
    f.player->tick(75);
    f.group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.group));
    const QPoint onPlayhead(int(*f.group.playheadX()), 18 + 20);
    QTest::mouseClick(f.group.windowHandle(), Qt::LeftButton, {}, onPlayhead);
    EXPECT_EQ(f.state.selectedSegmentID(), f.state.segments()[1].id);
    EXPECT_NEAR(f.lastSeekFraction(), 0.75, 1e-2);
}

TEST(TimelineBarsGroup, ScreenshotOfTwoSpeedsAndTwoZoomsWithOneSelected) {
    GroupFixture f(60);
    f.setSegments({segment(0, 0.4), segment(0.4, 1, 2.0)});
    const ClickEvent first = click(8, 2, 4, 2.0), second = click(40, 3, 6, 1.5);
    f.state.setEditableClickEvents({first, second});
    f.state.setSelectedClickID(second.id);
    f.state.setSelectedSegmentID(f.state.segments()[1].id);
    f.player->tick(30);
    // On the editor's dark window.
    QImage image(f.group.size(), QImage::Format_ARGB32);
    image.fill(QColor(0x24, 0x24, 0x24));
    f.group.render(&image, {}, {}, QWidget::DrawChildren);
    ASSERT_TRUE(image.save(artefactPath("timeline.png")));
    // The playhead's line, 2 wide, is white from the ruler down through both bars.
    const int x = int(std::floor(*f.group.playheadX()));
    for (int y : {10, 40, 80, 100})
        EXPECT_EQ(QColor(image.pixel(x, y)), QColor(Qt::white)) << y;
}

TEST(TimelineBarsGroup, SpeedsFromAHandEditedProjectStillDrawABoundedTimeline) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double speed : {0.0, -2.0, 1e-300, nan}) {
        GroupFixture f;
        f.setSegments({segment(0, 0.5, speed), segment(0.5, 1)});
        f.player->tick(80);
        const QImage image = f.group.grab().toImage();
        EXPECT_FALSE(image.isNull()) << speed;
        ASSERT_TRUE(f.group.playheadX()) << speed;
        EXPECT_GT(*f.group.playheadX(), TimelineBarsGroup::hPad) << speed;
        EXPECT_LT(*f.group.playheadX(), TimelineBarsGroup::hPad + kTrack) << speed;
        const auto blocks = f.group.trimBar()->currentLayout().blocks();
        ASSERT_EQ(blocks.size(), 2u) << speed;
        EXPECT_NEAR(blocks.back().right(), kTrack, 1e-9) << speed;
    }
}

} // namespace
} // namespace tamrix
