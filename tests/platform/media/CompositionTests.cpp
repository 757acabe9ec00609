#include "ReaderTestMovies.h"
#include "platform/media/Composition.h"
#include "platform/media/MediaError.h"

#include <gtest/gtest.h>

namespace media {
namespace {

using readertest::Slice;

Time seconds(double s) {
    return Time::fromSeconds(s);
}

// The source time that plays at a composition time on one track.
std::optional<double> sourceSecondsAt(const Composition& composition, int32_t trackID, double outputSeconds) {
    auto segments = composition.segments(trackID);
    const CompositionSegment* segment = segmentAt(segments, seconds(outputSeconds));
    if (!segment) return std::nullopt;
    return segment->sourceTimeAt(seconds(outputSeconds)).seconds();
}

class CompositionOf40Seconds : public testing::Test {
  protected:
    static std::shared_ptr<FileAsset> source() {
        static auto asset = Asset::open(readertest::makeCodedMovie({.seconds = 40, .fps = 10}));
        return asset;
    }
};

TEST_F(CompositionOf40Seconds, SlicesFollowEachOtherAtTheirSpeeds) {
    struct Case {
        std::vector<Slice> slices;
        double length;
        std::vector<std::pair<double, double>> outputToSource;
    };
    const std::vector<Case> cases = {
        {{{0, 1, 1}}, 40, {{0, 0}, {12.3, 12.3}}},
        {{{0, 1, 2}}, 20, {{0, 0}, {5, 10}, {19.9, 39.8}}},
        // a boundary belongs to the later slice
        {{{0, 0.25, 1}, {0.5, 1, 1}}, 30, {{9.9, 9.9}, {10, 20}, {10.5, 20.5}, {29.9, 39.9}}},
        // out of time order, and a slow one
        {{{0.5, 1, 1}, {0, 0.25, 0.5}}, 40, {{0, 20}, {19.9, 39.9}, {20, 0}, {30, 5}}},
        {{{0, 0.5, 4}, {0.75, 1, 1}}, 15, {{2.5, 10}, {5, 30}, {14.9, 39.9}}},
        // a slice of no length, at any speed, adds nothing
        {{{0.5, 0.5, 2}, {0, 0.25, 1}}, 10, {{0, 0}, {9.9, 9.9}}},
    };
    for (const Case& c : cases) {
        auto composition = readertest::composeSlices(*source(), c.slices);
        EXPECT_EQ(composition->duration(), seconds(c.length)) << c.length;
        auto video = composition->tracks(MediaType::video);
        auto audio = composition->tracks(MediaType::audio);
        ASSERT_EQ(video.size(), 1u);
        ASSERT_EQ(audio.size(), 1u);
        for (auto [output, expected] : c.outputToSource) {
            EXPECT_NEAR(sourceSecondsAt(*composition, video[0].trackID, output).value_or(-1), expected, 1e-6)
                << "video at " << output << " of " << c.length;
            EXPECT_NEAR(sourceSecondsAt(*composition, audio[0].trackID, output).value_or(-1), expected, 1e-6)
                << "audio at " << output << " of " << c.length;
        }
        EXPECT_FALSE(sourceSecondsAt(*composition, video[0].trackID, c.length).has_value());
    }
}

TEST_F(CompositionOf40Seconds, AnEmptyCompositionHasZeroLength) {
    auto composition = readertest::composeSlices(*source(), {});
    EXPECT_EQ(composition->duration(), Time::zero());
    for (const AssetTrack& track : composition->tracks()) {
        EXPECT_TRUE(composition->segments(track.trackID).empty());
        EXPECT_EQ(track.timeRange.duration, Time::zero());
    }
    EXPECT_EQ(Composition().duration(), Time::zero());
}

TEST_F(CompositionOf40Seconds, TracksDescribeTheirSource) {
    auto composition = readertest::composeSlices(*source(), {{0, 0.5, 2}});
    auto video = composition->tracks(MediaType::video).at(0);
    EXPECT_EQ(video.naturalSize, (Size{64, 36}));
    EXPECT_EQ(video.timeRange, (TimeRange{Time::zero(), seconds(10)}));
    auto audio = composition->tracks(MediaType::audio).at(0);
    EXPECT_EQ(audio.sampleRate, 44100);
    EXPECT_NE(audio.trackID, video.trackID);
}

TEST_F(CompositionOf40Seconds, InsertingInsideASegmentSplitsItAndMovesTheRest) {
    Composition composition;
    int32_t track = composition.addTrack(MediaType::video);
    int32_t sourceTrack = source()->tracks(MediaType::video)[0].trackID;
    composition.insertTimeRange(track, {seconds(0), seconds(4)}, *source(), sourceTrack, seconds(0));
    composition.insertTimeRange(track, {seconds(30), seconds(1)}, *source(), sourceTrack, seconds(2));

    auto segments = composition.segments(track);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].targetRange, (TimeRange{seconds(0), seconds(2)}));
    EXPECT_EQ(segments[0].sourceRange, (TimeRange{seconds(0), seconds(2)}));
    EXPECT_EQ(segments[1].targetRange, (TimeRange{seconds(2), seconds(1)}));
    EXPECT_EQ(segments[1].sourceRange, (TimeRange{seconds(30), seconds(1)}));
    EXPECT_EQ(segments[2].targetRange, (TimeRange{seconds(3), seconds(2)}));
    EXPECT_EQ(segments[2].sourceRange, (TimeRange{seconds(2), seconds(2)}));
    EXPECT_EQ(composition.duration(), seconds(5));
}

TEST_F(CompositionOf40Seconds, InsertingFromACompositionTakesItsSegments) {
    auto inner = readertest::composeSlices(*source(), {{0, 0.25, 2}, {0.5, 0.75, 1}}); // 5 s + 10 s
    Composition outer;
    int32_t track = outer.addTrack(MediaType::video);
    outer.insertTimeRange(track, {seconds(4), seconds(2)}, *inner, inner->tracks(MediaType::video)[0].trackID,
                          seconds(1));
    auto segments = outer.segments(track);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].targetRange, (TimeRange{seconds(1), seconds(1)}));
    EXPECT_EQ(segments[0].sourceRange, (TimeRange{seconds(8), seconds(2)}));
    EXPECT_EQ(segments[1].targetRange, (TimeRange{seconds(2), seconds(1)}));
    EXPECT_EQ(segments[1].sourceRange, (TimeRange{seconds(20), seconds(1)}));
    EXPECT_EQ(segments[0].source, source());
}

TEST_F(CompositionOf40Seconds, ScalingARangeAcrossSegments) {
    Composition composition;
    int32_t track = composition.addTrack(MediaType::video);
    int32_t sourceTrack = source()->tracks(MediaType::video)[0].trackID;
    composition.insertTimeRange(track, {seconds(0), seconds(2)}, *source(), sourceTrack, seconds(0));
    composition.insertTimeRange(track, {seconds(10), seconds(2)}, *source(), sourceTrack, seconds(2));
    composition.scaleTimeRange(track, {seconds(1), seconds(2)}, seconds(4)); // half speed from 1 to 3

    EXPECT_EQ(composition.duration(), seconds(6));
    struct Point {
        double output, source;
    };
    for (Point p :
         {Point{0.5, 0.5}, Point{1, 1}, Point{2, 1.5}, Point{3, 10}, Point{4, 10.5}, Point{5.5, 11.5}})
        EXPECT_NEAR(sourceSecondsAt(composition, track, p.output).value_or(-1), p.source, 1e-6) << p.output;

    composition.scaleTimeRange(track, {seconds(1), seconds(4)}, Time::zero()); // cut out
    EXPECT_EQ(composition.duration(), seconds(2));
    EXPECT_NEAR(sourceSecondsAt(composition, track, 1.5).value_or(-1), 11.5, 1e-6);
}

TEST_F(CompositionOf40Seconds, RejectsInvalidEdits) {
    Composition composition;
    int32_t video = composition.addTrack(MediaType::video);
    int32_t sourceVideo = source()->tracks(MediaType::video)[0].trackID;
    int32_t sourceAudio = source()->tracks(MediaType::audio)[0].trackID;
    const TimeRange range{seconds(0), seconds(1)};

    EXPECT_THROW(composition.insertTimeRange(99, range, *source(), sourceVideo, seconds(0)), MediaError);
    EXPECT_THROW(composition.insertTimeRange(video, range, *source(), 99, seconds(0)), MediaError);
    EXPECT_THROW(composition.insertTimeRange(video, range, *source(), sourceAudio, seconds(0)), MediaError);
    EXPECT_THROW(
        composition.insertTimeRange(video, {seconds(0), seconds(-1)}, *source(), sourceVideo, seconds(0)),
        MediaError);
    EXPECT_THROW(composition.insertTimeRange(video, range, *source(), sourceVideo, seconds(-1)), MediaError);
    EXPECT_THROW(composition.insertTimeRange(video, range, *source(), sourceVideo, Time::invalid()),
                 MediaError);
    EXPECT_THROW(composition.scaleTimeRange(99, range, seconds(2)), MediaError);
    EXPECT_THROW(composition.scaleTimeRange(video, {seconds(0), seconds(-1)}, seconds(2)), MediaError);
    EXPECT_THROW(composition.scaleTimeRange(video, range, Time::invalid()), MediaError);
    EXPECT_THROW(composition.scaleTimeRange(video, range, seconds(-2)), MediaError);
    EXPECT_EQ(composition.duration(), Time::zero());
}

} // namespace
} // namespace media
