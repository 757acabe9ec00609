#include "MovieProbe.h"
#include "TestSignals.h"
#include "WriterTestSupport.h"
#include "platform/media/AssetWriter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace media {
namespace {

using namespace test;

class AssetWriterTimingTest : public TempDirTest {};

double rms(const std::vector<float>& samples, double from, double to) {
    size_t begin = static_cast<size_t>(from * 48000);
    size_t end = std::min(samples.size(), static_cast<size_t>(to * 48000));
    if (end <= begin) return -1;
    double sum = 0;
    for (size_t i = begin; i < end; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

// Capture delivers frames only when the screen changes: the gaps must stay in the file, frames before
// the session start must go, and a frame that repeats a timestamp must not break the timeline.
TEST_F(AssetWriterTimingTest, VariableFrameRateKeepsEveryTimestampRelativeToTheSessionStart) {
    auto path = file("vfr.mov");
    AssetWriter writer(path);
    auto video = makeVideoInput(64, 48, 500'000, true, 60);
    writer.add(video);
    ASSERT_TRUE(writer.startWriting());
    // In 1/60 s after the host start; 64 comes twice.
    const std::vector<int> ticks = {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 60, 62, 64, 64, 121, 150};
    const int sessionTick = 4;
    writer.startSession(kHostStart + Time{sessionTick, 60});
    PixelBufferPool pool(64, 48);
    for (size_t i = 0; i < ticks.size(); ++i) {
        PixelBufferRef frame = pool.acquire();
        fillMovingPattern(*frame, static_cast<int>(i));
        ASSERT_TRUE(appendWhenReady(
            *video, SampleBuffer::makeVideo(frame, kHostStart + Time{ticks[i], 60}, Time{1, 30})));
    }
    finishAndWait(writer);
    ASSERT_EQ(writer.status(), WriterStatus::completed) << writer.error().value_or("");

    std::vector<double> expected;
    for (int tick : ticks)
        if (tick >= sessionTick && (expected.empty() || (tick - sessionTick) / 60.0 > expected.back()))
            expected.push_back((tick - sessionTick) / 60.0);
    std::vector<double> times = videoPacketTimes(path);
    ASSERT_EQ(times.size(), expected.size());
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], expected[i], 2e-5) << "frame " << i;
    // The last frame keeps its own duration. (The movie's duration, from its edit list: the track header's
    // own duration counts decode times, which reordered frames with gaps leave short.)
    EXPECT_NEAR(number(probeMovie(path)["format"], "duration"), expected.back() + 1.0 / 30, 2e-3);
}

// A microphone: stereo planar at 44.1 kHz into a mono track. Audio before the session start is cut
// sample-exactly, a gap in delivery becomes silence so that later audio stays at its time, and the
// resampling keeps the pitch.
TEST_F(AssetWriterTimingTest, AudioIsTrimmedToTheSessionAndGapsBecomeSilence) {
    auto path = file("mic.mov");
    AssetWriter writer(path);
    auto mic = makeAudioInput(1, 64000, true);
    writer.add(mic);
    ASSERT_TRUE(writer.startWriting());
    writer.startSession(kHostStart);

    auto appendTone = [&](double startSeconds, double lengthSeconds) {
        constexpr int kBlock = 441;
        int blocks = static_cast<int>(std::lround(lengthSeconds * 44100 / kBlock));
        Time start = kHostStart + Time::fromSeconds(startSeconds, 44100);
        for (int b = 0; b < blocks; ++b) {
            auto tone = makeTone(1000, 44100, 2, true, b * kBlock, kBlock);
            ASSERT_TRUE(appendWhenReady(*mic, audioSample(start + Time{b * kBlock, 44100}, tone)));
        }
    };
    appendTone(-0.1, 0.3); // its first 0.1 s lies before the session
    appendTone(0.5, 0.5);  // after 0.3 s without audio
    finishAndWait(writer);
    ASSERT_EQ(writer.status(), WriterStatus::completed) << writer.error().value_or("");

    auto probe = probeMovie(path);
    auto audio = streamOfType(probe, "audio");
    EXPECT_EQ(audio["channels"], 1);
    EXPECT_EQ(audio["sample_rate"], "48000");

    std::vector<float> samples = decodeAudioMono(path);
    EXPECT_NEAR(static_cast<double>(samples.size()) / 48000, 1.0, 0.025);
    EXPECT_GT(rms(samples, 0.01, 0.19), 0.2);
    EXPECT_LT(rms(samples, 0.23, 0.47), 0.01);
    EXPECT_GT(rms(samples, 0.52, 0.98), 0.2);
    // The second tone starts where its timestamp says.
    size_t onset = static_cast<size_t>(0.3 * 48000);
    while (onset < samples.size() && std::fabs(samples[onset]) < 0.1f)
        ++onset;
    EXPECT_NEAR(static_cast<double>(onset) / 48000, 0.5, 0.003);
    // Pitch: 1000 Hz crosses zero 2000 times a second.
    int crossings = 0;
    for (size_t i = static_cast<size_t>(0.55 * 48000); i < static_cast<size_t>(0.95 * 48000); ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    EXPECT_NEAR(crossings, 800, 8);
}

// The webcam's frames need not match the movie's size; they are scaled. Colours survive the trip to
// 4:2:0 with the BT.709 matrix the file declares.
TEST_F(AssetWriterTimingTest, FramesOfAnotherSizeAreScaledAndColoursKept) {
    auto path = file("webcam.mov");
    AssetWriter writer(path);
    auto video = makeVideoInput(320, 240, 2'000'000, true);
    writer.add(video);
    ASSERT_TRUE(writer.startWriting());
    writer.startSession(kHostStart);
    struct Colour {
        int width, height;
        uint8_t r, g, b;
    };
    const Colour colours[] = {{640, 480, 43, 184, 138}, {160, 120, 230, 84, 59}, {320, 240, 242, 178, 64}};
    for (int i = 0; i < 3; ++i) {
        PixelBufferRef frame = PixelBuffer::make(colours[i].width, colours[i].height);
        fillSolid(*frame, colours[i].r, colours[i].g, colours[i].b);
        ASSERT_TRUE(appendWhenReady(*video, SampleBuffer::makeVideo(frame, frameTime(i, 30), Time{1, 30})));
    }
    finishAndWait(writer);
    ASSERT_EQ(writer.status(), WriterStatus::completed) << writer.error().value_or("");

    auto stream = streamOfType(probeMovie(path), "video");
    EXPECT_EQ(stream["width"], 320);
    EXPECT_EQ(stream["height"], 240);
    EXPECT_EQ(stream["nb_read_frames"], "3");
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> rgb = decodeVideoFrameRgb(path, i, 320, 240);
        ASSERT_FALSE(rgb.empty()) << "frame " << i;
        const uint8_t* centre = &rgb[(120 * 320 + 160) * 3];
        EXPECT_NEAR(centre[0], colours[i].r, 4) << "frame " << i;
        EXPECT_NEAR(centre[1], colours[i].g, 4) << "frame " << i;
        EXPECT_NEAR(centre[2], colours[i].b, 4) << "frame " << i;
    }
}

} // namespace
} // namespace media
