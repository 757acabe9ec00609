#include "ReaderTestMovies.h"
#include "platform/media/Asset.h"
#include "platform/media/FileAsset.h"
#include "platform/media/MediaError.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace media {
namespace {

using testing::HasSubstr;

TEST(Asset, DescribesTheTracksOfAMovie) {
    auto path = readertest::makeCodedMovie({.seconds = 4, .fps = 10, .toneHz = 440, .audioRate = 44100});
    auto asset = Asset::open(path);

    EXPECT_EQ(asset->duration(), Time::fromSeconds(4));
    ASSERT_EQ(asset->tracks().size(), 2u);

    auto video = asset->tracks(MediaType::video);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_NE(video[0].trackID, 0);
    EXPECT_EQ(video[0].naturalSize, (Size{64, 36}));
    EXPECT_DOUBLE_EQ(video[0].nominalFrameRate, 10);
    EXPECT_EQ(video[0].timeRange.end(), Time::fromSeconds(4));

    auto audio = asset->tracks(MediaType::audio);
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_NE(audio[0].trackID, video[0].trackID);
    EXPECT_EQ(audio[0].sampleRate, 44100);
    EXPECT_EQ(audio[0].channelCount, 1);

    EXPECT_EQ(asset->track(audio[0].trackID)->mediaType, MediaType::audio);
    EXPECT_FALSE(asset->track(999).has_value());
}

TEST(Asset, OpensMpeg4WithoutAudio) {
    auto path = readertest::makeCodedMovie({.seconds = 2, .fps = 15, .toneHz = 0, .container = "mp4"});
    auto asset = Asset::open(path);
    EXPECT_EQ(asset->duration(), Time::fromSeconds(2));
    EXPECT_EQ(asset->tracks(MediaType::video).size(), 1u);
    EXPECT_TRUE(asset->tracks(MediaType::audio).empty());
}

TEST(Asset, ATrackIsOneSegmentOverTheWholeMovie) {
    auto asset = Asset::open(readertest::makeCodedMovie({}));
    int32_t video = asset->tracks(MediaType::video)[0].trackID;
    auto segments = asset->segments(video);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].source, asset);
    EXPECT_EQ(segments[0].sourceRange, (TimeRange{Time::zero(), asset->duration()}));
    EXPECT_EQ(segments[0].targetRange, segments[0].sourceRange);
    EXPECT_TRUE(asset->segments(999).empty());
}

TEST(Asset, NamesTheFileAndTheReasonWhenItCannotOpen) {
    readertest::ScratchFolder folder;
    auto garbage = folder.path / "garbage.mov";
    std::ofstream(garbage) << "this is not a movie, just some text that goes on for a while";
    auto empty = folder.path / "empty.mp4";
    std::ofstream{empty};

    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    for (const Case& c : {Case{folder.path / "missing.mov", "No such file or directory"},
                          Case{garbage, "Invalid data found when processing input"},
                          Case{empty, "Invalid data found when processing input"}}) {
        try {
            Asset::open(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const MediaError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.path.string())) << c.path;
            EXPECT_THAT(e.what(), HasSubstr(c.reason)) << c.path;
        }
    }
}

TEST(Asset, OpensOnlyTheMovieFileItself) {
    readertest::ScratchFolder folder;
    std::filesystem::copy_file(readertest::makeCodedMovie({}), folder.path / "other.mov");
    // A list of other files dressed up as a movie.
    std::ofstream(folder.path / "list.mov") << "ffconcat version 1.0\nfile 'other.mov'\n";
    EXPECT_THROW(Asset::open(folder.path / "list.mov"), MediaError);

    // A colon in a relative name is part of the name.
    std::filesystem::copy_file(folder.path / "other.mov", folder.path / "take:2.mov");
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    std::shared_ptr<FileAsset> asset;
    EXPECT_NO_THROW(asset = Asset::open("take:2.mov"));
    std::filesystem::current_path(previous);
    EXPECT_TRUE(asset && asset->duration() == Time::fromSeconds(4));
}

} // namespace
} // namespace media
