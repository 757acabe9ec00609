#include "MovieProbe.h"
#include "ReaderTestMovies.h"
#include "platform/media/AssetReader.h"
#include "platform/media/AudioMixOutput.h"
#include "platform/media/MediaError.h"
#include "platform/media/MovieBoxes.h"
#include "platform/media/TrackOutput.h"

#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>

namespace media {
namespace {

using testing::HasSubstr;

constexpr int kFps = 10;
constexpr double kFragmentSeconds = 2;
const readertest::CodedMovie kMovie{.seconds = 9, .fps = kFps, .audioRate = 48000, .audioChannels = 2};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, std::string_view data) {
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

struct Reading {
    Time duration;
    std::vector<int> frameNumbers;
    std::vector<Time> frameTimes;
    AssetReader::Status videoStatus = AssetReader::Status::unknown;
    std::string videoError;
    size_t audioSamples = 0;
    AssetReader::Status audioStatus = AssetReader::Status::unknown;
};

Reading readMovie(const std::filesystem::path& path) {
    Reading reading;
    auto asset = Asset::open(path);
    reading.duration = asset->duration();
    {
        AssetReader reader(asset);
        auto output = std::make_shared<TrackOutput>(asset->tracks(MediaType::video).at(0));
        reader.addOutput(output);
        EXPECT_TRUE(reader.startReading());
        while (auto sample = output->copyNextSampleBuffer()) {
            reading.frameNumbers.push_back(readertest::frameNumberOf(*sample->video));
            reading.frameTimes.push_back(sample->presentationTime);
        }
        reading.videoStatus = reader.status();
        reading.videoError = reader.error();
    }
    AssetReader reader(asset);
    auto output = std::make_shared<AudioMixOutput>(asset->tracks(MediaType::audio));
    reader.addOutput(output);
    EXPECT_TRUE(reader.startReading());
    while (auto sample = output->copyNextSampleBuffer())
        reading.audioSamples += sample->audio->samples.size() / 2;
    reading.audioStatus = reader.status();
    return reading;
}

// The frames that a movie cut at an offset holds in full: its video packets up to the first that
// does not fit, in decode order.
int wholeFrames(const std::vector<std::pair<int64_t, int64_t>>& places, uint64_t cut) {
    int frames = 0;
    for (auto [offset, size] : places) {
        if (offset < 0 || static_cast<uint64_t>(offset + size) > cut) break;
        ++frames;
    }
    return frames;
}

// A recording that a full disk or a kill cut short reads up to its last whole frame: the asset opens,
// its duration is what is there, and both readers deliver it and complete.
TEST(TruncatedMovie, ReadsUpToTheLastWholeFrame) {
    readertest::ScratchFolder folder;
    auto killed = folder.path / "killed.mov";
    readertest::makeCutOffMovie(kMovie, kFragmentSeconds, killed);
    // The same movie, finished plain and then given its index first, as movies from elsewhere are.
    auto indexFirst = folder.path / "index-first.mov";
    ASSERT_EQ(
        std::system(("ffmpeg -nostdin -loglevel error -y -i '" + readertest::makeCodedMovie(kMovie).string() +
                     "' -c copy -movflags +faststart '" + indexFirst.string() + "'")
                        .c_str()),
        0);

    std::string data = readFile(killed);
    std::vector<BoxHeader> moofs, mdats;
    for (const BoxHeader& box : childBoxes(data))
        (box.type == "moof" ? moofs : mdats).push_back(box);
    ASSERT_GE(moofs.size(), 3u);
    auto dataOf = [&](const BoxHeader& moof) {
        return *std::find_if(mdats.begin(), mdats.end(),
                             [&](const BoxHeader& box) { return box.offset > moof.offset; });
    };
    const BoxHeader& last = moofs.back();
    std::string plain = readFile(indexFirst);

    struct Case {
        const char* name;
        const std::string& source;
        uint64_t cut;
    };
    const std::vector<Case> cases = {
        {"as the kill left it", data, data.size()},
        {"inside the last fragment's samples", data, dataOf(last).offset + dataOf(last).size / 2},
        {"inside a middle fragment's samples", data, dataOf(moofs[1]).offset + dataOf(moofs[1]).size / 3},
        {"inside the last fragment's index", data, last.offset + 40},
        {"inside a box header", data, last.offset + 5},
        {"a plain movie without its end", plain, plain.size() * 3 / 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = folder.path / "cut.mov";
        writeFile(path, std::string_view(c.source).substr(0, c.cut));
        auto full = folder.path / "full.mov";
        writeFile(full, c.source);
        int whole = wholeFrames(test::videoPacketPlaces(full), c.cut);
        ASSERT_GT(whole, 5);

        Reading reading = readMovie(path);
        EXPECT_EQ(reading.videoStatus, AssetReader::Status::completed) << reading.videoError;
        EXPECT_EQ(reading.audioStatus, AssetReader::Status::completed);
        auto frames = static_cast<int>(reading.frameNumbers.size());
        // All but the few frames that the last whole ones refer to, in order from the first.
        EXPECT_LE(frames, whole);
        EXPECT_GE(frames, whole - 3);
        for (int i = 0; i < frames; ++i)
            ASSERT_EQ(reading.frameNumbers[i], i);
        ASSERT_GT(frames, 0);
        EXPECT_LT(reading.frameTimes.back(), reading.duration);
        EXPECT_GE(reading.duration.seconds(), static_cast<double>(frames - 1) / kFps);
        EXPECT_LE(reading.duration.seconds(), static_cast<double>(whole + 3) / kFps);
        EXPECT_GT(reading.audioSamples, static_cast<size_t>(48000 * (frames - 30) / kFps));
    }
}

// Without its index at the end, a plain movie has nothing to read by: opening it fails and says why.
TEST(TruncatedMovie, APlainMovieWithoutItsIndexFailsToOpenWithTheReason) {
    readertest::ScratchFolder folder;
    std::string data = readFile(readertest::makeCodedMovie(kMovie));
    auto path = folder.path / "no-index.mov";
    writeFile(path, std::string_view(data).substr(0, data.size() / 2));
    try {
        Asset::open(path);
        FAIL() << "opened";
    } catch (const MediaError& error) {
        EXPECT_THAT(error.what(), HasSubstr(path.string()));
    }
}

} // namespace
} // namespace media
