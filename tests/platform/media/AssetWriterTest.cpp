#include "platform/media/AssetWriter.h"

#include "MovieProbe.h"
#include "TestSignals.h"
#include "WriterTestSupport.h"
#include "platform/media/BgraToYuv420.h"
#include "platform/media/FileAsset.h"
#include "platform/media/MediaError.h"
#include "platform/media/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

namespace media {
namespace {

using namespace test;

class AssetWriterTest : public test::TempDirTest {};

// The two shapes of movie the system writes: a recording (real-time inputs, system audio and a mono
// microphone) and an export (file-fed inputs, one stereo track).
struct ContainerCase {
    const char* name;
    FileType type;
    bool realTime;
    bool microphone;
    const char* brand;

    friend void PrintTo(const ContainerCase& c, std::ostream* os) { *os << c.name; }
};

class AssetWriterContainerTest : public AssetWriterTest,
                                 public ::testing::WithParamInterface<ContainerCase> {};

// One second of a moving pattern with a stereo tone given at 44.1 kHz interleaved (and a 48 kHz mono
// one): the movie must hold exactly what was asked for.
TEST_P(AssetWriterContainerTest, WritesH264HighAndAacAsAsked) {
    const ContainerCase& c = GetParam();
    auto path = file(c.name);
    AssetWriter writer(path);
    EXPECT_EQ(writer.fileType(), c.type);
    auto video = makeVideoInput(320, 240, 1'000'000, c.realTime);
    auto audio = makeAudioInput(2, 128000, c.realTime);
    auto mic = makeAudioInput(1, 64000, c.realTime);
    ASSERT_TRUE(writer.canAdd(*video));
    writer.add(video);
    writer.add(audio);
    if (c.microphone) writer.add(mic);
    ASSERT_TRUE(writer.startWriting()) << writer.error().value_or("");
    EXPECT_EQ(writer.status(), WriterStatus::writing);
    writer.startSession(kHostStart);

    PixelBufferPool pool(320, 240);
    constexpr int kFrames = 30;
    constexpr int kBlock = 441; // 10 ms
    for (int i = 0; i < kFrames; ++i)
        EXPECT_TRUE(appendWhenReady(*video, videoSample(pool, i, 30)));
    for (int block = 0; block < 100; ++block) {
        auto tone = makeTone(440, 44100, 2, false, block * kBlock, kBlock);
        EXPECT_TRUE(appendWhenReady(*audio, audioSample(kHostStart + Time{block * kBlock, 44100}, tone)));
        if (c.microphone) {
            auto voice = makeTone(300, 48000, 1, false, block * 480, 480);
            EXPECT_TRUE(appendWhenReady(*mic, audioSample(kHostStart + Time{block * 480, 48000}, voice)));
        }
    }
    video->markAsFinished();
    audio->markAsFinished();
    if (c.microphone) mic->markAsFinished();
    finishAndWait(writer);
    ASSERT_EQ(writer.status(), WriterStatus::completed) << writer.error().value_or("");
    EXPECT_FALSE(writer.error());

    auto probe = probeMovie(path);
    ASSERT_FALSE(probe.is_null());
    EXPECT_EQ(probe["format"]["tags"].value("major_brand", ""), c.brand);
    EXPECT_NEAR(number(probe["format"], "duration"), 1.0, 0.03);
    auto v = streamOfType(probe, "video");
    ASSERT_FALSE(v.is_null());
    EXPECT_EQ(v["codec_name"], "h264");
    EXPECT_EQ(v["profile"], "High");
    EXPECT_EQ(v["width"], 320);
    EXPECT_EQ(v["height"], 240);
    EXPECT_EQ(v["pix_fmt"], "yuv420p");
    EXPECT_EQ(v.value("color_space", ""), "bt709");
    EXPECT_EQ(v["nb_read_frames"], std::to_string(kFrames));
    EXPECT_NEAR(number(v, "duration"), 1.0, 0.001);
    EXPECT_EQ(v["r_frame_rate"], "30/1");

    std::vector<int> channels;
    for (const auto& a : probe["streams"]) {
        if (a["codec_type"] != "audio") continue;
        EXPECT_EQ(a["codec_name"], "aac");
        EXPECT_EQ(a["profile"], "LC");
        EXPECT_EQ(a["sample_rate"], "48000");
        EXPECT_NEAR(number(a, "duration"), 1.0, 0.03);
        channels.push_back(a["channels"].get<int>());
    }
    EXPECT_EQ(channels, c.microphone ? std::vector<int>({2, 1}) : std::vector<int>({2}));
}

INSTANTIATE_TEST_SUITE_P(
    Containers, AssetWriterContainerTest,
    ::testing::Values(ContainerCase{"recording.mov", FileType::quickTimeMovie, true, true, "qt  "},
                      ContainerCase{"export.mp4", FileType::mpeg4, false, false, "isom"}),
    [](const auto& info) { return info.param.realTime ? "Recording" : "Export"; });

// Noise cannot be compressed below the asked rate, so the rate controller's average shows. The clip is
// long enough (10 s) for its start-up overshoot to even out.
TEST_F(AssetWriterTest, AverageBitRatesAreMetOnContentThatNeedsThem) {
    auto path = file("noise.mp4");
    AssetWriter writer(path);
    // Real-time settings: the fast path must honour the rate too (and skips the slow trellis search).
    auto video = makeVideoInput(160, 120, 2'000'000, true);
    auto audio = makeAudioInput(2, 128000, true);
    writer.add(video);
    writer.add(audio);
    ASSERT_TRUE(writer.startWriting());
    writer.startSession(kHostStart);
    PixelBufferPool pool(160, 120);
    for (int i = 0; i < 300; ++i) {
        PixelBufferRef frame = pool.acquire();
        test::fillNoise(*frame, static_cast<uint32_t>(i + 1));
        ASSERT_TRUE(appendWhenReady(*video, SampleBuffer::makeVideo(frame, frameTime(i, 30))));
    }
    for (int block = 0; block < 100; ++block) {
        auto noise = test::makeAudioNoise(48000, 2, 4800, static_cast<uint32_t>(block + 1));
        ASSERT_TRUE(appendWhenReady(*audio, audioSample(kHostStart + Time{block * 4800, 48000}, noise)));
    }
    finishAndWait(writer); // finishing marks the inputs finished
    ASSERT_EQ(writer.status(), WriterStatus::completed) << writer.error().value_or("");

    auto probe = probeMovie(path);
    EXPECT_NEAR(number(streamOfType(probe, "video"), "bit_rate"), 2'000'000, 2'000'000 * 0.15);
    EXPECT_NEAR(number(streamOfType(probe, "audio"), "bit_rate"), 128000, 128000 * 0.15);
}

// A live source hands in 4:2:0 pictures already converted; they go to the encoder as they are, so the
// movie is the one their BGRA originals make, frame for frame, at the edges of the picture too.
TEST_F(AssetWriterTest, FourTwoZeroFramesMakeTheMovieTheirBgraOriginalsMake) {
    constexpr int kWidth = 96, kHeight = 64, kFrames = 8;
    std::vector<PixelBufferRef> originals;
    for (int i = 0; i < kFrames; ++i) {
        originals.push_back(PixelBuffer::make(kWidth, kHeight));
        fillMovingPattern(*originals.back(), i);
    }
    auto write = [&](const char* name, PixelFormat format) {
        auto path = file(name);
        AssetWriter writer(path);
        auto video = makeVideoInput(kWidth, kHeight, 1'000'000, false);
        writer.add(video);
        EXPECT_TRUE(writer.startWriting()) << writer.error().value_or("");
        writer.startSession(kHostStart);
        for (int i = 0; i < kFrames; ++i) {
            PixelBufferRef frame = originals[i];
            if (format == PixelFormat::yuv420) {
                frame = PixelBuffer::make(kWidth, kHeight, PixelFormat::yuv420);
                convertBgraToYuv420(
                    originals[i]->data(), originals[i]->stride(), kWidth, kHeight,
                    Yuv420Planes{{frame->planeData(0), frame->planeData(1), frame->planeData(2)},
                                 {frame->planeStride(0), frame->planeStride(1), frame->planeStride(2)}});
            }
            EXPECT_TRUE(appendWhenReady(*video, SampleBuffer::makeVideo(frame, frameTime(i, 30))));
        }
        finishAndWait(writer);
        EXPECT_EQ(writer.status(), WriterStatus::completed) << writer.error().value_or("");
        return path;
    };
    auto fromBgra = write("bgra.mov", PixelFormat::bgra);
    auto fromYuv = write("yuv.mov", PixelFormat::yuv420);
    for (int index : {0, kFrames - 1}) {
        std::vector<uint8_t> expected = decodeVideoFrameRgb(fromBgra, index, kWidth, kHeight);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(decodeVideoFrameRgb(fromYuv, index, kWidth, kHeight), expected) << "frame " << index;
    }
}

// An exact seek decodes from the key frame before it, so a movie written with an interval keeps them
// that close; without one the encoder's own (much longer) interval stands.
TEST_F(AssetWriterTest, KeyFramesComeAtTheIntervalAskedFor) {
    constexpr int kFps = 30;
    constexpr int kFrames = 4 * kFps;
    struct Case {
        const char* name;
        std::optional<int> interval;
    };
    for (const Case& c : {Case{"interval.mov", kFps}, Case{"default.mov", std::nullopt}}) {
        SCOPED_TRACE(c.name);
        auto path = file(c.name);
        AssetWriter writer(path);
        VideoSettings settings{.width = 160,
                               .height = 120,
                               .averageBitRate = 500'000,
                               .expectedFrameRate = kFps,
                               .profile = VideoProfile::high,
                               .keyFrameInterval = c.interval};
        auto video = WriterInput::makeVideo(settings);
        video->setExpectsMediaDataInRealTime(true);
        writer.add(video);
        ASSERT_TRUE(writer.startWriting()) << writer.error().value_or("");
        writer.startSession(kHostStart);
        PixelBufferPool pool(160, 120);
        for (int i = 0; i < kFrames; ++i)
            ASSERT_TRUE(appendWhenReady(*video, videoSample(pool, i, kFps)));
        video->markAsFinished();
        finishAndWait(writer);
        ASSERT_EQ(writer.status(), WriterStatus::completed) << writer.error().value_or("");

        auto keys = videoKeyFrameTimes(path);
        ASSERT_FALSE(keys.empty());
        EXPECT_NEAR(keys.front(), 0.0, 1e-6);
        double largestGap = double(kFrames) / kFps - keys.back();
        for (size_t i = 1; i < keys.size(); ++i)
            largestGap = std::max(largestGap, keys[i] - keys[i - 1]);
        if (c.interval)
            EXPECT_LE(largestGap, 1.0 + 1e-6);
        else
            EXPECT_GT(largestGap, 1.0);
    }
}

// A colon in a relative name belongs to the file's name: it never selects a protocol, and the
// reader reads the file back by the same name.
TEST_F(AssetWriterTest, RelativeNamesWithAColonAreWrittenAsLocalFiles) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    struct Restore {
        std::filesystem::path to;
        ~Restore() {
            std::error_code ignored;
            std::filesystem::current_path(to, ignored);
        }
    } restore{previous};

    for (const char* name : {"a:b.mp4", "file:c.mov"}) {
        AssetWriter writer(name);
        auto video = makeVideoInput(64, 48, 500'000, false);
        writer.add(video);
        ASSERT_TRUE(writer.startWriting()) << name << ": " << writer.error().value_or("");
        writer.startSession(kHostStart);
        PixelBufferPool pool(64, 48);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(appendWhenReady(*video, videoSample(pool, i, 30))) << name;
        finishAndWait(writer);
        ASSERT_EQ(writer.status(), WriterStatus::completed) << name << ": " << writer.error().value_or("");

        EXPECT_TRUE(std::filesystem::is_regular_file(file(name))) << name;
        EXPECT_EQ(streamOfType(probeMovie(file(name)), "video")["nb_read_frames"], "5") << name;
        std::shared_ptr<FileAsset> asset = Asset::open(name);
        EXPECT_EQ(asset->Asset::tracks(MediaType::video).size(), 1u) << name;
    }
    // Nothing else appeared: no "c.mov" from a stripped prefix.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()),
              2);
}

} // namespace
} // namespace media
