#include "editor/TransportControls.h"

#include "ScriptedPreviewPlayer.h"
#include "WidgetShot.h"
#include "editor/PlayerTimeObserver.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

using test::ScriptedPreviewPlayer;

struct Fixture {
    Fixture() { observer.attachPlayer(player); }
    std::shared_ptr<ScriptedPreviewPlayer> player = std::make_shared<ScriptedPreviewPlayer>();
    PlayerTimeObserver observer;
    TransportControls row{observer};
};

TEST(TransportControlsTest, LabelsShowSourceTimeAndStartAtZeroBeforeTheDuration) {
    Fixture f;
    EXPECT_EQ(f.row.timeLabel()->text(), "00:00");
    EXPECT_EQ(f.row.durationLabel()->text(), "00:00");
    EXPECT_EQ(f.row.timeLabel()->width(), 54);
    EXPECT_TRUE(f.row.timeLabel()->alignment() & Qt::AlignRight);
    EXPECT_TRUE(f.row.durationLabel()->alignment() & Qt::AlignLeft);

    f.player->reportDuration(6000.4);
    EXPECT_EQ(f.row.durationLabel()->text(), "100:00");
    f.player->tick(75 * 60 + 3.9);
    EXPECT_EQ(f.row.timeLabel()->text(), "75:03");
}

TEST(TransportControlsTest, PlayPauseImageFollowsThePlayerOnceItsRateIsReported) {
    Fixture f;
    f.player->reportDuration(100);
    EXPECT_EQ(f.row.playPauseSymbol(), "play.fill");
    QTest::mouseClick(f.row.playPauseButton(), Qt::LeftButton);
    EXPECT_EQ(f.player->rateChanges, std::vector<float>{1.0f});
    // The rate reaches the controller a turn later, and the image with it.
    EXPECT_EQ(f.row.playPauseSymbol(), "play.fill");
    f.player->deliver();
    EXPECT_EQ(f.row.playPauseSymbol(), "pause.fill");
    QTest::mouseClick(f.row.playPauseButton(), Qt::LeftButton);
    f.player->deliver();
    EXPECT_EQ(f.row.playPauseSymbol(), "play.fill");
}

TEST(TransportControlsTest, SkipButtonsMoveFiveSecondsThroughTheController) {
    Fixture f;
    f.player->reportDuration(100);
    f.observer.setSegments({TimelineSegment{}});
    f.player->tick(50);
    QTest::mouseClick(f.row.skipForwardButton(), Qt::LeftButton);
    QTest::mouseClick(f.row.skipBackButton(), Qt::LeftButton);
    ASSERT_EQ(f.player->seeks.size(), 2u);
    EXPECT_DOUBLE_EQ(f.player->seeks[0].seconds, 55);
    EXPECT_DOUBLE_EQ(f.player->seeks[1].seconds, 45);
    for (QToolButton* button : {f.row.skipBackButton(), f.row.playPauseButton(), f.row.skipForwardButton()})
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

TEST(TransportControlsTest, OutlivesItsController) {
    auto player = std::make_shared<ScriptedPreviewPlayer>();
    auto observer = std::make_unique<PlayerTimeObserver>();
    observer->attachPlayer(player);
    TransportControls row(*observer);
    observer.reset();
    QTest::mouseClick(row.playPauseButton(), Qt::LeftButton);
    QTest::mouseClick(row.skipForwardButton(), Qt::LeftButton);
    EXPECT_TRUE(player->seeks.empty());
    EXPECT_TRUE(player->rateChanges.empty());
}

TEST(TransportControlsTest, Picture) {
    test::useEditorLook();
    Fixture f;
    f.player->reportDuration(4503);
    f.player->tick(62);
    f.row.resize(420, f.row.sizeHint().height());
    const QImage paused = test::keepShot(f.row, "transport-paused");
    f.player->setRate(1);
    f.player->deliver();
    const QImage playing = test::keepShot(f.row, "transport-playing");
    // The play/pause button's picture changes; the rest stays.
    EXPECT_NE(paused, playing);
    const QRect button = f.row.playPauseButton()->geometry();
    EXPECT_EQ(paused.copy(0, 0, button.left(), paused.height()),
              playing.copy(0, 0, button.left(), playing.height()));
}

} // namespace
} // namespace tamrix
