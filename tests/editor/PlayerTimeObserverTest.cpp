#include "editor/PlayerTimeObserver.h"

#include "ScriptedPreviewPlayer.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

using test::ScriptedPreviewPlayer;

TimelineSegment segment(double start, double end, double speed = 1.0) {
    TimelineSegment s;
    s.startFraction = start;
    s.endFraction = end;
    s.speed = speed;
    return s;
}

struct Fixture {
    explicit Fixture(std::vector<TimelineSegment> segments, double duration = 100) {
        observer.attachPlayer(player);
        player->reportDuration(duration);
        observer.setSegments(std::move(segments));
    }
    void play(float rate = 1) {
        player->setRate(rate);
        player->deliver();
    }
    std::shared_ptr<ScriptedPreviewPlayer> player = std::make_shared<ScriptedPreviewPlayer>();
    PlayerTimeObserver observer;
};

TEST(PlayerTimeObserverTest, PlaysSegmentsInOrderJumpingCutsAndLoops) {
    Fixture f({segment(0.1, 0.3), segment(0.5, 0.8, 2.0)});
    EXPECT_EQ(f.observer.trimStartTime(), 10.0);
    EXPECT_EQ(f.observer.trimEndTime(), 80.0);
    f.play();
    f.player->tick(30.0); // end of the first segment: jump to the second
    ASSERT_EQ(f.player->seeks.size(), 1u);
    EXPECT_DOUBLE_EQ(f.player->seeks.back().seconds, 50.0);
    f.player->tick(30.02); // held while the jump is in flight
    EXPECT_EQ(f.player->seeks.size(), 1u);
    f.player->finishSeeks();
    EXPECT_EQ(f.player->rate(), 2.0f);
    EXPECT_TRUE(f.observer.isPlaying());
    f.player->tick(80.0); // end of the last: back to the first at its speed
    ASSERT_EQ(f.player->seeks.size(), 2u);
    EXPECT_DOUBLE_EQ(f.player->seeks.back().seconds, 10.0);
    f.player->finishSeeks();
    EXPECT_EQ(f.player->rate(), 1.0f);
    f.player->tick(0.0); // inside the leading cut: forward to the first segment
    EXPECT_DOUBLE_EQ(f.player->seeks.back().seconds, 10.0);
}

TEST(PlayerTimeObserverTest, SharedBoundaryCarriesOnAtTheLaterSpeedWithoutSeeking) {
    Fixture f({segment(0.0, 0.5), segment(0.5, 1.0, 3.0)}, 600);
    f.play();
    for (double t : {299.9, 300.0, 300.02, 300.2, 300.3})
        f.player->tick(t);
    EXPECT_TRUE(f.player->seeks.empty());
    EXPECT_EQ(f.player->rate(), 3.0f);
    ASSERT_TRUE(f.observer.currentSegment());
    EXPECT_EQ(f.observer.currentSegment()->speed, 3.0);
}

TEST(PlayerTimeObserverTest, OnlyOneRestartWhenTheEndAndTheLastSegmentBothAsk) {
    Fixture f({segment(0.2, 1.0)});
    f.play();
    f.player->tick(100.0);
    f.player->reachEnd();
    EXPECT_EQ(f.player->seeks.size(), 1u);
    f.player->finishSeeks();
    EXPECT_EQ(f.player->rate(), 1.0f);
}

TEST(PlayerTimeObserverTest, ToggleRestartsNearTheEndAndResumesAtTheSegmentSpeedElsewhere) {
    Fixture f({segment(0.0, 0.4, 1.5), segment(0.6, 0.9, 0.5)});
    f.player->tick(89.96); // paused within 0.05 s of the trim end
    f.observer.togglePlayPause();
    ASSERT_EQ(f.player->seeks.size(), 1u);
    EXPECT_DOUBLE_EQ(f.player->seeks.back().seconds, 0.0);
    f.player->finishSeeks();
    EXPECT_EQ(f.player->rate(), 1.5f);

    f.observer.togglePlayPause(); // playing: pauses
    f.player->deliver();
    EXPECT_FALSE(f.observer.isPlaying());
    f.player->tick(70.0);
    f.observer.togglePlayPause();
    EXPECT_EQ(f.player->rate(), 0.5f);
    f.player->pause();
    f.player->tick(50.0); // in the cut between the two
    f.observer.togglePlayPause();
    EXPECT_EQ(f.player->rate(), 1.0f);
}

TEST(PlayerTimeObserverTest, SkipsFollowTheGapRuleAndTheirOneSidedClamps) {
    struct Case {
        double from;
        bool forward;
        double by;
        double expected;
    };
    // Segments [10, 30] and [50, 80] of 100 s.
    const Case cases[] = {
        {52, false, 5, 29.99}, // into the cut: just before the end of the earlier segment
        {12, false, 5, 10},    // into the leading cut with none ending before: clamped at the trim start
        {60, false, 5, 55},    // inside a segment: plain
        {28, true, 5, 50},     // into the cut: the next segment's start
        {78, true, 5, 80},     // past the last: clamped at the trim end
        {5, true, 200, 10},    // a target past the end still lands on the next start
        {75, true, 200, 80},   // nothing starts later: the raw target, clamped at the end
    };
    for (const Case& c : cases) {
        Fixture f({segment(0.1, 0.3), segment(0.5, 0.8)});
        f.player->tick(c.from);
        if (c.forward)
            f.observer.skipForward(c.by);
        else
            f.observer.skipBackward(c.by);
        ASSERT_EQ(f.player->seeks.size(), 1u) << c.from;
        EXPECT_NEAR(f.player->seeks.back().seconds, c.expected, 1.0 / 600) << c.from;
    }
}

TEST(PlayerTimeObserverTest, BeforeTheDurationIsKnownNothingIsEnforced) {
    auto player = std::make_shared<ScriptedPreviewPlayer>();
    PlayerTimeObserver observer;
    observer.attachPlayer(player);
    observer.setSegments({segment(0.2, 0.4)});
    EXPECT_FALSE(observer.trimEndTime());
    EXPECT_FALSE(observer.currentSegment());
    observer.seekToFraction(0.5);
    player->finishSeeks();
    EXPECT_EQ(observer.currentTime(), 0.0);
    EXPECT_DOUBLE_EQ(player->seeks.back().seconds, 0.0);
    player->reportDuration(100);
    observer.seekToFraction(0.5);
    player->finishSeeks();
    EXPECT_EQ(observer.currentTime(), 50.0);
}

TEST(PlayerTimeObserverTest, AZeroSpeedSegmentPausesAndNothingRunsAfterDetach) {
    Fixture f({segment(0.0, 1.0, 0.0)});
    f.play();
    f.player->tick(10);
    EXPECT_EQ(f.player->rate(), 0.0f);
    f.observer.detachPlayer();
    EXPECT_EQ(f.player->observerCount(), 0u);
    f.observer.togglePlayPause();
    f.observer.seekToFraction(0.5);
    EXPECT_TRUE(f.player->seeks.empty());
}

} // namespace
} // namespace tamrix
