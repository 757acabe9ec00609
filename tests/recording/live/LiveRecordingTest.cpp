#include "LiveSupport.h"
#include "platform/capture/TestCameraSource.h"
#include "platform/media/MovieProbe.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace tamrix {
namespace {

using namespace test;
using namespace std::chrono_literals;
using capture::testing::TestWindow;

constexpr uint32_t kRed = 0xE02020;
constexpr uint32_t kGreen = 0x20C040;
constexpr uint32_t kBlue = 0x2040E0;
constexpr uint32_t kYellow = 0xF0E020;
constexpr uint32_t kMagenta = 0xE020E0;

struct Movie {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> frame; // RGB of the second frame
};

Movie readMovie(const std::filesystem::path& path) {
    Movie movie;
    nlohmann::json video = media::test::streamOfType(media::test::probeMovie(path), "video");
    if (video.is_null()) return movie;
    movie.width = video["width"];
    movie.height = video["height"];
    movie.frame = media::test::decodeVideoFrameRgb(path, 1, movie.width, movie.height);
    return movie;
}

class LiveVideoTest : public LiveRecordingTest {};

TEST_F(LiveVideoTest, AnAreaIsRecordedFromItsPlaceAtItsSizeMadeEven) {
    TestWindow red(*connection_, TestWindow::otherApp({400, 300, 300, 200}, kRed, "Red"));
    TestWindow green(*connection_, TestWindow::otherApp({700, 300, 200, 200}, kGreen, "Green"));
    auto recorder = makeRecorder(CaptureMode::area, CodableRect{450, 350, 351.5, 101});
    record(*recorder, 700ms);

    Movie movie = readMovie(this->movie());
    EXPECT_EQ(movie.width, 350);
    EXPECT_EQ(movie.height, 100);
    ASSERT_FALSE(movie.frame.empty());
    EXPECT_TRUE(near(colourAt(movie.frame, movie.width, 50, 50), kRed));
    EXPECT_TRUE(near(colourAt(movie.frame, movie.width, 240, 90), kRed));
    EXPECT_TRUE(near(colourAt(movie.frame, movie.width, 260, 10), kGreen));
}

TEST_F(LiveVideoTest, AWindowIsRecordedWhateverCoversIt) {
    TestWindow blue(*connection_, TestWindow::otherApp({100, 600, 241, 161}, kBlue, "Blue"));
    TestWindow cover(*connection_, TestWindow::otherApp({50, 550, 400, 300}, kYellow, "Cover"));
    cover.raise();
    auto recorder = makeRecorder(CaptureMode::window, CodableRect{100, 600, 241, 161},
                                 SelectedWindow{blue.id(), "Blue", "XTerm"});
    RecordingMetadata metadata = record(*recorder, 700ms);

    Movie movie = readMovie(this->movie());
    EXPECT_EQ(movie.width, 240);
    EXPECT_EQ(movie.height, 160);
    ASSERT_FALSE(movie.frame.empty());
    for (auto [x, y] : {std::pair{5, 5}, {120, 80}, {235, 155}})
        EXPECT_TRUE(near(colourAt(movie.frame, movie.width, x, y), kBlue)) << x << ", " << y;
    EXPECT_EQ(metadata.captureRect, (CodableRect{100, 600, 241, 161}));
}

TEST_F(LiveVideoTest, AScreenRecordingLeavesOutOurOwnWindow) {
    TestWindow backdrop(*connection_, TestWindow::otherApp({0, 0, 1920, 1080}, kRed, "Backdrop"));
    TestWindow ours(*connection_, TestWindow::ours({800, 400, 200, 200}, kMagenta));
    ours.raise();
    auto recorder = makeRecorder(CaptureMode::screen, CodableRect{0, 0, 1920, 1080});
    RecordingMetadata metadata = record(*recorder, 1000ms);

    Movie movie = readMovie(this->movie());
    EXPECT_EQ(movie.width, 1920);
    EXPECT_EQ(movie.height, 1080);
    ASSERT_FALSE(movie.frame.empty());
    EXPECT_TRUE(near(colourAt(movie.frame, movie.width, 900, 500), kRed)) << "our window shows the one below";
    EXPECT_TRUE(near(colourAt(movie.frame, movie.width, 100, 100), kRed));
    EXPECT_EQ(metadata.displayID, mainDisplayID());
    EXPECT_EQ(metadata.displayScaleFactor, 1.0);
}

// Samples every 16 ms in points from the capture rectangle's corner, clicks with their button, and
// nothing for a click on one of our own windows.
TEST_F(LiveVideoTest, CursorSamplesAndClicksCountFromTheCaptureCorner) {
    TestWindow ours(*connection_, TestWindow::ours({700, 500, 100, 100}, kMagenta));
    xdotool("mousemove 200 150");
    auto recorder = makeRecorder(CaptureMode::area, CodableRect{200, 150, 640, 480});
    RecordingMetadata metadata = record(*recorder, 1500ms, [] {
        std::this_thread::sleep_for(300ms);
        xdotool("mousemove 150 100");
        std::this_thread::sleep_for(100ms);
        xdotool("mousemove 300 250 click 1");
        std::this_thread::sleep_for(100ms);
        xdotool("mousemove 320 260 click 3");
        std::this_thread::sleep_for(100ms);
        xdotool("mousemove 750 550 click 1");
        std::this_thread::sleep_for(100ms);
    });

    const std::vector<CursorPosition>& positions = metadata.cursorPositions;
    ASSERT_GT(positions.size(), 60u);
    auto seen = [&](double x, double y) {
        return std::any_of(positions.begin(), positions.end(),
                           [&](const CursorPosition& p) { return p.x == x && p.y == y; });
    };
    EXPECT_TRUE(seen(0, 0));
    EXPECT_TRUE(seen(-50, -50));
    EXPECT_TRUE(seen(100, 100));
    EXPECT_TRUE(seen(550, 400));
    EXPECT_EQ(positions.front().timestamp, 0.0) << "counted from the movie's first frame";
    std::vector<double> gaps;
    for (size_t i = 1; i < positions.size(); ++i)
        gaps.push_back((positions[i].timestamp - positions[i - 1].timestamp) * 1000);
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], 16.0, 2.0);
    EXPECT_EQ(metadata.endTime, positions.back().timestamp);

    ASSERT_EQ(metadata.clickEvents.size(), 2u) << "the click on our own window is not recorded";
    EXPECT_EQ(metadata.clickEvents[0].x, 100);
    EXPECT_EQ(metadata.clickEvents[0].y, 100);
    EXPECT_FALSE(metadata.clickEvents[0].isRightClick);
    EXPECT_EQ(metadata.clickEvents[1].x, 120);
    EXPECT_EQ(metadata.clickEvents[1].y, 110);
    EXPECT_TRUE(metadata.clickEvents[1].isRightClick);
    EXPECT_LT(metadata.clickEvents[0].timestamp, metadata.clickEvents[1].timestamp);
}

class LiveWebcamTest : public LiveRecordingTest {
  protected:
    CaptureServices withCamera(capture::TestCameraSource::Options options) {
        CaptureServices services = CaptureServices::system();
        services.makeCamera = [options] { return std::make_unique<capture::TestCameraSource>(options); };
        return services;
    }
};

TEST_F(LiveWebcamTest, TheWebcamMovieStartsWithTheScreenMovie) {
    auto recorder =
        makeRecorder(CaptureMode::area, CodableRect{0, 0, 320, 240}, std::nullopt, false, false, true,
                     withCamera({.format = capture::CameraFormat{640, 480},
                                 .interval = std::chrono::milliseconds(33),
                                 .colour = 0xFF8000}));
    RecordingMetadata metadata = record(*recorder, 1500ms);

    ASSERT_TRUE(metadata.hasWebcam);
    EXPECT_TRUE(log_.has(QtInfoMsg, "Webcam resolution: 640x480"));
    nlohmann::json webcam = media::test::streamOfType(media::test::probeMovie(webcamMovie()), "video");
    ASSERT_FALSE(webcam.is_null());
    EXPECT_EQ(webcam["width"], 640);
    EXPECT_EQ(webcam["height"], 480);
    std::vector<double> times = media::test::videoPacketTimes(webcamMovie());
    ASSERT_GT(times.size(), 30u);
    // The camera starts after the stream: its first frame comes at its own distance from the screen
    // movie's start, never before it. Both movies then run on the one clock to the stop.
    EXPECT_GE(times.front(), 0.0);
    const double screenEnd = media::test::videoPacketTimes(movie()).back();
    EXPECT_NEAR(times.back(), screenEnd, 0.1);
    std::vector<uint8_t> frame = media::test::decodeVideoFrameRgb(webcamMovie(), 0, 640, 480);
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(near(colourAt(frame, 640, 320, 240), 0xFF8000));
}

TEST_F(LiveWebcamTest, WithoutACameraThereIsNoWebcamMovie) {
    auto recorder = makeRecorder(CaptureMode::area, CodableRect{0, 0, 320, 240}, std::nullopt, false, false,
                                 true, withCamera({.format = std::nullopt}));
    RecordingMetadata metadata = record(*recorder, 500ms);
    EXPECT_FALSE(metadata.hasWebcam);
    EXPECT_FALSE(std::filesystem::exists(webcamMovie()));
    EXPECT_TRUE(std::filesystem::exists(movie()));
}

class LiveAudioTest : public LiveRecordingTest {};

TEST_F(LiveAudioTest, ATonePlayedOnTheDesktopIsInTheMovieAtItsFrequency) {
    TAMRIX_REQUIRE_SOUND_SERVER();
    const std::filesystem::path wav = folder_ / "tone.wav";
    writeWav(wav, tone(1000, 1.0), 2);
    auto recorder = makeRecorder(CaptureMode::area, CodableRect{0, 0, 320, 240}, std::nullopt, true);
    RecordingMetadata metadata =
        record(*recorder, 2000ms, [&] { EXPECT_EQ(run("paplay '" + wav.string() + "'"), 0); });

    EXPECT_TRUE(metadata.hasSystemAudio);
    nlohmann::json audio = media::test::streamOfType(media::test::probeMovie(movie()), "audio");
    ASSERT_FALSE(audio.is_null());
    EXPECT_EQ(audio["channels"], 2);
    EXPECT_EQ(audio["sample_rate"], "48000");
    EXPECT_NEAR(dominantFrequency(media::test::decodeAudioMono(movie())), 1000, 15);
}

TEST_F(LiveAudioTest, TheMicrophoneIsTheDefaultSourceInMono) {
    TAMRIX_REQUIRE_SOUND_SERVER();
    // A second sink's monitor, made the default source, stands in for a microphone.
    const std::string sink = "tamrix_mic_" + std::to_string(getpid());
    const std::string previous = output("pactl get-default-source");
    const std::string module = output("pactl load-module module-null-sink sink_name=" + sink);
    ASSERT_FALSE(module.empty());
    ASSERT_EQ(run("pactl set-default-source " + sink + ".monitor"), 0);
    const std::filesystem::path wav = folder_ / "voice.wav";
    writeWav(wav, tone(600, 1.0));

    auto recorder = makeRecorder(CaptureMode::area, CodableRect{0, 0, 320, 240}, std::nullopt, false, true);
    RecordingMetadata metadata = record(
        *recorder, 2000ms, [&] { EXPECT_EQ(run("paplay --device=" + sink + " '" + wav.string() + "'"), 0); });
    run("pactl set-default-source " + previous);
    run("pactl unload-module " + module);

    EXPECT_TRUE(metadata.hasMicrophoneAudio);
    EXPECT_FALSE(metadata.hasSystemAudio);
    nlohmann::json audio = media::test::streamOfType(media::test::probeMovie(movie()), "audio");
    ASSERT_FALSE(audio.is_null());
    EXPECT_EQ(audio["channels"], 1);
    EXPECT_NEAR(dominantFrequency(media::test::decodeAudioMono(movie())), 600, 15);
}

} // namespace
} // namespace tamrix
