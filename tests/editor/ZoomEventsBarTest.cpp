#include "editor/ZoomEventsBar.h"

#include "TimelineFixture.h"

#include <QMenu>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

using namespace test;

// A whole 60 s recording over a 600-point track, a tenth of a second a point: zoom A on 8..13 s
// (80..130), zoom B on 25..35 s (250..350) with a click folded into it at 31 s, and a click
// folded into nothing at 50 s.
struct ZoomBarFixture : TimelineFixture {
    ZoomBarFixture() : TimelineFixture(60) {
        state.setEditableClickEvents({a, b, click(31, 0.05, 0.05), click(50, 0.05, 0.05)});
        bar.resize(600 + 2 * ZoomEventsBar::inset, 44);
    }
    static QPoint at(double trackX) { return QPoint(int(trackX) + ZoomEventsBar::inset, 22); }
    void dragFrom(double from, double to) {
        QTest::mousePress(&bar, Qt::LeftButton, {}, at(from));
        // Point by point, as a pointer travels.
        const int steps = int(std::abs(to - from));
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(&bar, at(from + (to - from) * i / steps));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, at(to));
    }
    const ClickEvent& clickAt(std::size_t i) const { return state.editableClickEvents()[i]; }

    ClickEvent a = click(10, 2, 3);
    ClickEvent b = click(30, 5, 5, 2.0);
    ZoomEventsBar bar{state, observer};
};

TEST(ZoomEventsBar, ATapOnAMiddleTogglesItsSelectionWithoutSeeking) {
    ZoomBarFixture f;
    QTest::mouseClick(&f.bar, Qt::LeftButton, {}, ZoomBarFixture::at(105));
    EXPECT_EQ(f.state.selectedClickID(), f.a.id);
    QTest::mouseClick(&f.bar, Qt::LeftButton, {}, ZoomBarFixture::at(300));
    EXPECT_EQ(f.state.selectedClickID(), f.b.id);
    QTest::mouseClick(&f.bar, Qt::LeftButton, {}, ZoomBarFixture::at(300));
    EXPECT_EQ(f.state.selectedClickID(), std::nullopt);
    EXPECT_TRUE(f.player->seeks.empty());
}

TEST(ZoomEventsBar, ATapOutsideTheBlocksClearsTheSelectionAndSeeks) {
    ZoomBarFixture f;
    f.state.setSelectedClickID(f.a.id);
    QTest::mouseClick(&f.bar, Qt::LeftButton, {}, ZoomBarFixture::at(500));
    EXPECT_EQ(f.state.selectedClickID(), std::nullopt);
    ASSERT_EQ(f.player->seeks.size(), 1u);
    EXPECT_NEAR(f.player->seeks.back().seconds, 50, 1e-2);
    // A press on an edge that never moves is a tap of the bar too.
    f.state.setSelectedClickID(f.b.id);
    QTest::mouseClick(&f.bar, Qt::LeftButton, {}, ZoomBarFixture::at(250));
    EXPECT_EQ(f.state.selectedClickID(), std::nullopt);
    EXPECT_NEAR(f.player->seeks.back().seconds, 25, 1e-2);
}

TEST(ZoomEventsBar, DraggingAMiddleMovesAndSelectsTheZoom) {
    ZoomBarFixture f;
    f.dragFrom(300, 320);
    EXPECT_NEAR(f.clickAt(1).timestamp, 32, 1e-9);
    EXPECT_EQ(f.clickAt(1).startOffset, 5);
    EXPECT_EQ(f.clickAt(1).endOffset, 5);
    EXPECT_EQ(f.clickAt(0), f.a);
    EXPECT_EQ(f.state.selectedClickID(), f.b.id);
    EXPECT_TRUE(f.player->seeks.empty());
    // Into its neighbour: it stops where A ends.
    f.dragFrom(300, 100);
    EXPECT_NEAR(f.clickAt(1).timestamp, 13 + 5, 1e-9);
}

TEST(ZoomEventsBar, DraggingTheEdgesMovesWhereTheZoomStartsAndEnds) {
    ZoomBarFixture f;
    f.dragFrom(80, 50);
    EXPECT_NEAR(f.clickAt(0).startOffset, 5, 1e-9);
    EXPECT_EQ(f.clickAt(0).timestamp, 10);
    EXPECT_EQ(f.state.selectedClickID(), std::nullopt) << "resizing does not select";
    // Past the folded clicks to the recording's end.
    f.dragFrom(345, 640);
    EXPECT_NEAR(f.clickAt(1).endOffset, 30, 1e-9);
    // Back down to the minimum.
    f.dragFrom(f.bar.currentLayout().blocks()[1].x0 + f.bar.currentLayout().blocks()[1].width - 5, 0);
    EXPECT_NEAR(f.clickAt(1).endOffset, 0.1, 1e-9);
}

TEST(ZoomEventsBar, TheContextMenuDeletesTheZoomWithTheClicksFoldedIntoIt) {
    ZoomBarFixture f;
    f.state.setSelectedClickID(f.b.id);
    const ClickEvent unrelated = f.clickAt(3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, ZoomBarFixture::at(300),
                            f.bar.mapToGlobal(ZoomBarFixture::at(300)));
    QApplication::sendEvent(&f.bar, &event);
    auto* menu = f.bar.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Delete Zoom");
    menu->actions()[0]->trigger();
    menu->close();
    EXPECT_EQ(f.state.editableClickEvents(), (std::vector<ClickEvent>{f.a, unrelated}));
    EXPECT_EQ(f.state.selectedClickID(), std::nullopt);
    // Away from every block there is no menu.
    QContextMenuEvent outside(QContextMenuEvent::Mouse, ZoomBarFixture::at(500),
                              f.bar.mapToGlobal(ZoomBarFixture::at(500)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::sendEvent(&f.bar, &outside);
    EXPECT_EQ(f.bar.findChild<QMenu*>(), nullptr);
}

TEST(ZoomEventsBar, EdgesShowTheResizeCursorWhileHovered) {
    ZoomBarFixture f;
    const std::pair<double, bool> cases[] = {
        {80, true}, {105, false}, {130, true}, {200, false}, {345, true}};
    for (const auto& [x, resize] : cases) {
        hover(&f.bar, ZoomBarFixture::at(x));
        EXPECT_EQ(showsResizeCursor(&f.bar), resize) << x;
    }
    hover(&f.bar, ZoomBarFixture::at(80));
    leave(&f.bar);
    EXPECT_FALSE(showsResizeCursor(&f.bar));
}

} // namespace
} // namespace tamrix
