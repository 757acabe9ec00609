#include "MovieProbe.h"
#include "TestSignals.h"
#include "WriterTestSupport.h"
#include "platform/media/AssetWriter.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace media {
namespace {

using namespace test;

constexpr int kFps = 30;
constexpr int kAudioBlock = 1600; // one video frame of 48 kHz audio

// The four-character types of the boxes at one level of an ISO/QuickTime file.
std::vector<std::string> boxTypes(const std::string& data, size_t begin, size_t end) {
    std::vector<std::string> types;
    size_t at = begin;
    while (at + 8 <= end) {
        auto byte = [&](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(data[i])); };
        uint64_t size = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        std::string type = data.substr(at + 4, 4);
        if (size == 1 && at + 16 <= end) {
            size = 0;
            for (size_t i = 0; i < 8; ++i)
                size = size << 8 | byte(at + 8 + i);
        } else if (size == 0) {
            size = end - at;
        }
        if (size < 8) break;
        types.push_back(type);
        at += size;
    }
    return types;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t count(const std::vector<std::string>& types, const std::string& type) {
    return static_cast<size_t>(std::count(types.begin(), types.end(), type));
}

std::vector<std::string> moovChildren(const std::string& data) {
    size_t at = data.find("moov");
    if (at == std::string::npos || at < 4) return {};
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(data[i])); };
    size_t start = at - 4;
    uint32_t size = byte(start) << 24 | byte(start + 1) << 16 | byte(start + 2) << 8 | byte(start + 3);
    return boxTypes(data, start + 8, std::min(data.size(), start + size));
}

// Writes seconds of a moving pattern and a stereo tone, frame by frame as a live source would.
void writeClip(AssetWriter& writer, double seconds) {
    auto video = makeVideoInput(320, 240, 1'000'000, true, kFps);
    auto audio = makeAudioInput(2, 128000, true);
    writer.add(video);
    writer.add(audio);
    ASSERT_TRUE(writer.startWriting()) << writer.error().value_or("");
    writer.startSession(kHostStart);
    PixelBufferPool pool(320, 240);
    const int frames = static_cast<int>(seconds * kFps);
    for (int i = 0; i < frames; ++i) {
        ASSERT_TRUE(appendWhenReady(*video, videoSample(pool, i, kFps)));
        auto tone = makeTone(440, 48000, 2, false, int64_t{i} * kAudioBlock, kAudioBlock);
        ASSERT_TRUE(appendWhenReady(*audio, audioSample(kHostStart + Time{i * kAudioBlock, 48000}, tone)));
    }
}

class FragmentedMovieTest : public TempDirTest {};

// A normal finish leaves a plain movie with one index, timed exactly like one written without
// fragments: same packets at the same times, same track lengths.
TEST_F(FragmentedMovieTest, FinishedMovieIsPlainAndTimedLikeAnUnfragmentedOne) {
    auto plainPath = file("plain.mov");
    auto fragmentedPath = file("fragmented.mov");
    {
        AssetWriter plain(plainPath);
        writeClip(plain, 5);
        finishAndWait(plain);
        ASSERT_EQ(plain.status(), WriterStatus::completed) << plain.error().value_or("");
    }
    {
        AssetWriter fragmented(fragmentedPath);
        fragmented.setMovieFragmentInterval(Time{2, 1});
        ASSERT_EQ(fragmented.movieFragmentInterval(), (Time{2, 1}));
        writeClip(fragmented, 5);
        finishAndWait(fragmented);
        ASSERT_EQ(fragmented.status(), WriterStatus::completed) << fragmented.error().value_or("");
    }
    EXPECT_FALSE(std::filesystem::exists(file("fragmented.mov.rewrite")));

    std::string data = readFile(fragmentedPath);
    auto top = boxTypes(data, 0, data.size());
    EXPECT_EQ(count(top, "moov"), 1u);
    EXPECT_EQ(count(top, "moof"), 0u);
    EXPECT_EQ(count(top, "mfra"), 0u);
    EXPECT_EQ(count(moovChildren(data), "mvex"), 0u);

    auto plainProbe = probeMovie(plainPath);
    auto fragmentedProbe = probeMovie(fragmentedPath);
    ASSERT_FALSE(fragmentedProbe.is_null());
    for (const char* type : {"video", "audio"}) {
        SCOPED_TRACE(type);
        auto expected = streamOfType(plainProbe, type);
        auto actual = streamOfType(fragmentedProbe, type);
        ASSERT_FALSE(actual.is_null());
        EXPECT_EQ(actual["nb_read_frames"], expected["nb_read_frames"]);
        EXPECT_EQ(actual["start_time"], expected["start_time"]);
        EXPECT_EQ(actual["duration"], expected["duration"]);
        EXPECT_EQ(actual["time_base"], expected["time_base"]);
    }
    EXPECT_EQ(videoPacketTimes(fragmentedPath), videoPacketTimes(plainPath));
    EXPECT_EQ(fragmentedProbe["format"]["duration"], plainProbe["format"]["duration"]);
}

// A writer killed mid-recording leaves a movie that opens and plays up to its last whole fragment.
TEST_F(FragmentedMovieTest, MovieCutOffByAKillStillOpens) {
    auto path = file("killed.mov");
    constexpr double kSeconds = 7;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AssetWriter writer(path);
        writer.setMovieFragmentInterval(Time{2, 1});
        writeClip(writer, kSeconds);
        // Lets the encoders hand on what they hold; the last fragment stays in memory.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    std::string data = readFile(path);
    EXPECT_GE(count(boxTypes(data, 0, data.size()), "moof"), 2u);
    auto probe = probeMovie(path);
    ASSERT_FALSE(probe.is_null());
    auto video = streamOfType(probe, "video");
    ASSERT_FALSE(video.is_null());
    double duration = number(probe["format"], "duration");
    EXPECT_GE(duration, kSeconds - 2 - 0.5);
    EXPECT_LE(duration, kSeconds + 0.1);
    // Every packet in the file decodes.
    int frames = std::stoi(video["nb_read_frames"].get<std::string>());
    EXPECT_EQ(frames, static_cast<int>(videoPacketTimes(path).size()));
    EXPECT_GE(frames, static_cast<int>((kSeconds - 2.5) * kFps));
    auto audio = streamOfType(probe, "audio");
    ASSERT_FALSE(audio.is_null());
    EXPECT_NEAR(number(audio, "duration"), number(video, "duration"), 0.1);
}

} // namespace
} // namespace media
