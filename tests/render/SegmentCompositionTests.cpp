#include "TestMovies.h"
#include "platform/media/FileAsset.h"
#include "render/SegmentComposition.h"
#include "render/ZoomCompositionInstruction.h"
#include "render/ZoomCompositor.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

class SegmentCompositionTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = testing::scratchFolder("segments");
        const auto& folder = folder_;
        testing::writeMovie(folder / "forty.mov",
                            {.width = 32, .height = 32, .seconds = 40, .fps = 5, .withAudio = true});
        testing::writeMovie(folder / "silent.mov", {.width = 32, .height = 32, .seconds = 2, .fps = 5});
        forty_ = media::Asset::open(folder / "forty.mov");
        silent_ = media::Asset::open(folder / "silent.mov");
    }
    static void TearDownTestSuite() {
        forty_.reset();
        silent_.reset();
        std::filesystem::remove_all(folder_);
    }
    static media::AssetTrack videoOf(const media::Asset& asset) {
        return asset.tracks(media::MediaType::video).at(0);
    }

    static std::filesystem::path folder_;
    static std::shared_ptr<media::FileAsset> forty_;
    static std::shared_ptr<media::FileAsset> silent_;
};
std::filesystem::path SegmentCompositionTest::folder_;
std::shared_ptr<media::FileAsset> SegmentCompositionTest::forty_;
std::shared_ptr<media::FileAsset> SegmentCompositionTest::silent_;

TEST_F(SegmentCompositionTest, TheWholeRecordingAtSpeed1IsReadItself) {
    for (const auto& segments : {std::optional<std::vector<TimelineSegment>>{},
                                 std::optional<std::vector<TimelineSegment>>{{TimelineSegment{}}}}) {
        const SegmentComposition built = buildSegmentComposition(forty_, videoOf(*forty_), segments);
        EXPECT_EQ(built.asset, forty_);
        EXPECT_EQ(built.videoTrack.trackID, videoOf(*forty_).trackID);
        EXPECT_FALSE(built.timeMapper);
        EXPECT_EQ(built.audioTracks.size(), 1u);
    }
}

TEST_F(SegmentCompositionTest, SpeedsAndCutsSetTheLengthAndTheMap) {
    const struct {
        const char* name;
        std::vector<TimelineSegment> segments;
        double length;
        std::vector<std::pair<double, double>> outputToSource;
    } cases[] = {
        {"speed 2", {TimelineSegment{.speed = 2.0}}, 20, {{0, 0}, {5, 10}, {20, 40}}},
        {"two slices",
         {TimelineSegment{.endFraction = 0.25}, TimelineSegment{.startFraction = 0.5}},
         30,
         {{10, 10}, {10.5, 20.5}, {30, 40}}},
        {"out of order at half speed",
         {TimelineSegment{.startFraction = 0.5, .endFraction = 0.75, .speed = 0.5},
          TimelineSegment{.endFraction = 0.25}},
         30,
         {{0, 20}, {10, 25}, {25, 5}}},
        {"no segments", {}, 0, {}},
    };
    for (const auto& c : cases) {
        const SegmentComposition built = buildSegmentComposition(forty_, videoOf(*forty_), c.segments);
        EXPECT_NE(built.asset, forty_) << c.name;
        EXPECT_NEAR(built.asset->duration().seconds(), c.length, 0.01) << c.name;
        EXPECT_NEAR(built.videoTrack.timeRange.duration.seconds(), c.length, 0.01) << c.name;
        ASSERT_TRUE(built.timeMapper) << c.name;
        for (const auto& [output, source] : c.outputToSource)
            EXPECT_NEAR(built.timeMapper(output), source, 1e-9) << c.name << " at " << output;
        // The composition's audio pairs with the source's one track.
        ASSERT_EQ(built.audioTracks.size(), 1u) << c.name;
        EXPECT_EQ(built.audioTracks[0].mediaType, media::MediaType::audio);
    }
}

// The zooms and the cursor of a frame are looked up through the mapper: it must give the source
// time that the composed frame is taken from, however many segments came before it.
TEST_F(SegmentCompositionTest, TheMapperFollowsTheComposedFramesOverManySegments) {
    std::vector<TimelineSegment> segments;
    for (int i = 0; i < 200; ++i) {
        const double start = (i + 0.13 * (i % 7)) / 200.0;
        const double end = start + (0.31 + 0.061 * (i % 11)) / 200.0;
        segments.push_back(TimelineSegment{.startFraction = start,
                                           .endFraction = std::min(end, 1.0),
                                           .speed = 0.25 + std::fmod(0.37 * i, 3.75)});
    }
    const SegmentComposition built = buildSegmentComposition(forty_, videoOf(*forty_), segments);
    ASSERT_TRUE(built.timeMapper);
    const std::vector<media::CompositionSegment> composed = built.asset->segments(built.videoTrack.trackID);
    ASSERT_FALSE(composed.empty());

    const media::Time frame{1, 30};
    const media::Time length = built.asset->duration();
    int checked = 0;
    for (media::Time t = media::Time::zero(); t < length; t = t + frame) {
        const media::CompositionSegment* piece = media::segmentAt(composed, t);
        ASSERT_NE(piece, nullptr) << t;
        const double offset = (t - piece->targetRange.start).seconds();
        const double source = piece->sourceRange.start.seconds() + offset *
                                                                       piece->sourceRange.duration.seconds() /
                                                                       piece->targetRange.duration.seconds();
        const double mapped = built.timeMapper(t.seconds());
        if (offset == 0 && piece != &composed.front()) {
            // On a boundary the map gives the end of the earlier slice.
            const media::CompositionSegment& before = *(piece - 1);
            const double earlierEnd = before.sourceRange.end().seconds();
            EXPECT_TRUE(std::abs(mapped - source) < 1e-6 || std::abs(mapped - earlierEnd) < 1e-6)
                << "at " << t.seconds() << ": " << mapped;
            continue;
        }
        EXPECT_NEAR(mapped, source, 1e-6) << "at " << t.seconds();
        ++checked;
    }
    EXPECT_GT(checked, 400);
}

TEST_F(SegmentCompositionTest, ARecordingWithoutAudioGivesNoAudioTracks) {
    for (const auto& segments : {std::vector<TimelineSegment>{TimelineSegment{}},
                                 std::vector<TimelineSegment>{TimelineSegment{.speed = 2.0}}}) {
        const SegmentComposition built = buildSegmentComposition(silent_, videoOf(*silent_), segments);
        EXPECT_TRUE(built.audioTracks.empty());
    }
}

TEST_F(SegmentCompositionTest, VideoCompositionDrawsEveryFrameWithTheZoomCompositor) {
    const SegmentComposition built =
        buildSegmentComposition(forty_, videoOf(*forty_), std::vector{TimelineSegment{.speed = 2.0}});
    const media::VideoComposition composition =
        makeVideoComposition(*built.asset, built.videoTrack, 24, 640, 360);
    EXPECT_EQ(composition.frameDuration, (media::Time{1, 24}));
    EXPECT_EQ(composition.renderSize, (media::Size{640, 360}));
    ASSERT_EQ(composition.instructions.size(), 1u);
    const auto* instruction =
        dynamic_cast<const ZoomCompositionInstruction*>(composition.instructions[0].get());
    ASSERT_NE(instruction, nullptr);
    EXPECT_EQ(instruction->trackID, built.videoTrack.trackID);
    EXPECT_EQ(instruction->requiredSourceTrackIDs, std::vector<int32_t>{built.videoTrack.trackID});
    EXPECT_EQ(instruction->timeRange.start, media::Time::zero());
    EXPECT_EQ(instruction->timeRange.duration, built.asset->duration());
    EXPECT_EQ(instruction->passthroughTrackID, 0);
    EXPECT_FALSE(instruction->enablePostProcessing);
    EXPECT_TRUE(instruction->containsTweening);
    ASSERT_TRUE(composition.compositorFactory);
    const auto a = composition.compositorFactory(), b = composition.compositorFactory();
    EXPECT_NE(std::dynamic_pointer_cast<ZoomCompositor>(a), nullptr);
    EXPECT_NE(a, b); // one compositor per output
}

} // namespace
} // namespace tamrix
