#include "MovieProbe.h"
#include "ReaderTestMovies.h"
#include "TestSignals.h"
#include "WriterTestSupport.h"
#include "platform/media/AssetWriter.h"
#include "platform/media/FileAsset.h"
#include "platform/media/MovieBoxes.h"
#include "platform/media/Muxer.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace media {
namespace {

using namespace test;

constexpr int kFps = 30;
constexpr int kAudioBlock = 1600; // one video frame of 48 kHz audio

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The types of the boxes that data is made of.
std::vector<std::string> boxTypes(std::string_view data) {
    std::vector<std::string> types;
    for (const BoxHeader& box : childBoxes(data))
        types.push_back(box.type);
    return types;
}

size_t count(const std::vector<std::string>& types, const std::string& type) {
    return static_cast<size_t>(std::count(types.begin(), types.end(), type));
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

// A movie of 3 s of packets that the muxer stores as they come (no encoder), in fragments of 1 s:
// two runs write the same bytes. Returns the finish's failure and the index's.
std::pair<std::optional<std::string>, std::optional<std::string>>
muxPackets(const std::filesystem::path& path) {
    initializeFfmpeg();
    Muxer muxer(path, FileType::quickTimeMovie);
    CodecContextPtr codec(avcodec_alloc_context3(nullptr));
    codec->codec_type = AVMEDIA_TYPE_VIDEO;
    codec->codec_id = AV_CODEC_ID_MJPEG;
    codec->width = 64;
    codec->height = 36;
    codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
    codec->time_base = AVRational{1, kFps};
    codec->framerate = AVRational{kFps, 1};
    muxer.setFragmentDuration(Time{1, 1});
    int stream = muxer.addStream(*codec);
    muxer.open([](const std::string&) {});
    for (int i = 0; i < 3 * kFps; ++i) {
        PacketPtr packet = makePacket();
        EXPECT_EQ(av_new_packet(packet.get(), 1000 + i % 7 * 10), 0);
        std::fill_n(packet->data, packet->size, static_cast<uint8_t>(i));
        packet->pts = packet->dts = i;
        packet->duration = 1;
        packet->flags = AV_PKT_FLAG_KEY;
        EXPECT_TRUE(muxer.write(stream, std::move(packet), codec->time_base));
    }
    std::optional<std::string> failure = muxer.finish();
    return {failure, muxer.indexError()};
}

class FragmentedMovieTest : public TempDirTest {};

// A normal finish leaves a plain movie with one index, timed exactly like one written without
// fragments: same packets at the same times, same track lengths.
TEST_F(FragmentedMovieTest, FinishedMovieIsPlainAndTimedLikeAnUnfragmentedOne) {
    for (const char* extension : {".mov", ".mp4"}) {
        SCOPED_TRACE(extension);
        auto plainPath = file(std::string("plain") + extension);
        auto fragmentedPath = file(std::string("fragmented") + extension);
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
            EXPECT_EQ(fragmented.indexError(), std::nullopt);
        }

        // One data box and one index after it, as the plain writer lays a movie out.
        std::string data = readFile(fragmentedPath);
        std::vector<BoxHeader> top = childBoxes(data);
        ASSERT_EQ(boxTypes(data), (std::vector<std::string>{"ftyp", "mdat", "moov"}));
        EXPECT_EQ(count(boxTypes(boxPayload(data, top[2])), "mvex"), 0u);

        auto plainProbe = probeMovie(plainPath);
        auto fragmentedProbe = probeMovie(fragmentedPath);
        ASSERT_FALSE(fragmentedProbe.is_null());
        for (const char* type : {"video", "audio"}) {
            SCOPED_TRACE(type);
            auto expected = streamOfType(plainProbe, type);
            auto actual = streamOfType(fragmentedProbe, type);
            ASSERT_FALSE(actual.is_null());
            for (const char* key : {"nb_read_frames", "nb_frames", "start_time", "duration", "time_base"})
                EXPECT_EQ(actual[key], expected[key]) << key;
        }
        EXPECT_EQ(videoPacketTimes(fragmentedPath), videoPacketTimes(plainPath));
        EXPECT_EQ(fragmentedProbe["format"]["duration"], plainProbe["format"]["duration"]);
        EXPECT_EQ(Asset::open(fragmentedPath)->duration(), Asset::open(plainPath)->duration());
    }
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
        // The encoders hand on what they hold; the muxer keeps the last fragment until the finish.
        for (const auto& input : writer.inputs())
            input->markAsFinished();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (readertest::wholeFragments(path) < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_GE(count(boxTypes(readFile(path)), "moof"), 2u);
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

// The index goes where the fragments end and not a sample moves; when it cannot be written (here the
// file may not grow past the fragments, as on a full disk) the fragmented movie stays as it was, plays,
// and the reason is given.
TEST_F(FragmentedMovieTest, IndexingMovesNoSampleAndAFailedIndexLeavesThePlayableFragments) {
    auto indexed = file("indexed.mov");
    auto [failure, indexError] = muxPackets(indexed);
    ASSERT_EQ(failure, std::nullopt);
    ASSERT_EQ(indexError, std::nullopt);
    std::string plain = readFile(indexed);
    std::vector<BoxHeader> top = childBoxes(plain);
    ASSERT_EQ(boxTypes(plain), (std::vector<std::string>{"ftyp", "mdat", "moov"}));
    const uint64_t fragmentsEnd = top[2].offset;

    auto fragmentedPath = file("fragmented.mov");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{fragmentsEnd, fragmentsEnd};
        setrlimit(RLIMIT_FSIZE, &limit);
        auto [childFailure, childIndexError] = muxPackets(fragmentedPath);
        std::ofstream(file("reason.txt")) << childIndexError.value_or("");
        _exit(childFailure ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_THAT(readFile(file("reason.txt")), testing::HasSubstr(strerror(EFBIG)));

    std::string fragmented = readFile(fragmentedPath);
    ASSERT_EQ(fragmented.size(), fragmentsEnd);
    std::vector<BoxHeader> fragments = childBoxes(fragmented);
    ASSERT_GE(fragments.size(), 4u);
    EXPECT_EQ(fragments[1].type, "moov");
    EXPECT_EQ(count(boxTypes(fragmented), "moof"), 3u);
    EXPECT_EQ(videoPacketTimes(fragmentedPath).size(), static_cast<size_t>(3 * kFps));
    // The plain movie is the fragmented one with a new first header over the start of the fragments.
    const size_t changedAt = fragments[1].offset;
    EXPECT_EQ(plain.substr(0, changedAt), fragmented.substr(0, changedAt));
    EXPECT_EQ(plain.substr(changedAt + 16, fragmentsEnd - changedAt - 16), fragmented.substr(changedAt + 16));
    EXPECT_EQ(videoPacketTimes(indexed), videoPacketTimes(fragmentedPath));
}

} // namespace
} // namespace media
