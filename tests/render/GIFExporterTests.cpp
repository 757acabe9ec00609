#include "ExportRuns.h"
#include "GifDecoding.h"
#include "TestMovies.h"
#include "model/AppState.h"
#include "render/GIFExporter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

namespace tamrix {
namespace {

namespace fs = std::filesystem;

using Outcome = testing::GifExportRun;
using testing::runGifExport;

class GIFExporterTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
    static void SetUpTestSuite() {
        folder_ = testing::scratchFolder("gif-export");
        fs::create_directories(folder_ / "wide");
        testing::writeMovie(folder_ / "wide" / "recording.mov",
                            {.width = 800, .height = 450, .seconds = 1.0});
        testing::writeMovie(folder_ / "small.mov", {.width = 240, .height = 136, .seconds = 1.0});
    }

    static GIFExporter::Request request(const fs::path& movie, const std::string& out) {
        GIFExporter::Request r;
        r.videoURL = folder_ / movie;
        r.destination = folder_ / out;
        r.metadata.displayScaleFactor = 2.0;
        r.segments = {TimelineSegment{}};
        r.clickEvents = {
            ClickEvent{.x = 100, .y = 60, .timestamp = 0.7, .startOffset = 0.4, .endOffset = 0.5}};
        r.cursorPositions = {{10, 10, 0.0}, {300, 200, 1.5}};
        return r;
    }
    static fs::path folder_;
};
fs::path GIFExporterTest::folder_;

void expectMonotoneProgressUpTo1(const std::vector<double>& progress) {
    ASSERT_FALSE(progress.empty());
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GT(progress[i], progress[i - 1]) << i;
        EXPECT_LE(progress[i], 1.0) << i;
    }
}

TEST_F(GIFExporterTest, WritesALoopingGifOfTheCanvasAt12FramesPerSecond) {
    GIFExporter::Request r = request("wide/recording.mov", "wide.gif");
    r.canvasAspectRatio = CanvasAspectRatio::ratio16x9;
    const Outcome outcome = runGifExport(r);
    ASSERT_FALSE(outcome.error) << outcome.error->errorDescription();
    EXPECT_EQ(outcome.finalPhase, AppPhase::previewing());
    EXPECT_EQ(outcome.revealed, std::vector<fs::path>{r.destination});
    EXPECT_TRUE(outcome.allOnMainThread);
    expectMonotoneProgressUpTo1(outcome.progress);

    const auto gif = testing::decodeGif(r.destination);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->width, 640); // 800 x 450 scaled down to 640 wide
    EXPECT_EQ(gif->height, 360);
    EXPECT_EQ(gif->loopCount, 0);
    EXPECT_EQ(gif->delays.size(), 12u); // 1 s at 12 fps
    for (int d : gif->delays)
        EXPECT_TRUE(d == 8 || d == 9) << d;
    EXPECT_EQ(std::accumulate(gif->delays.begin(), gif->delays.end(), 0), 100);
}

TEST_F(GIFExporterTest, SpeedAndCutsSetTheLength) {
    struct Case {
        std::vector<TimelineSegment> segments;
        std::size_t frames;
        int hundredths;
    };
    const Case cases[] = {
        {{TimelineSegment{.speed = 2.0}}, 6, 50}, // 1 s at 2x
        {{TimelineSegment{.endFraction = 0.25}, TimelineSegment{.startFraction = 0.5}},
         9,
         75}, // 0.25 + 0.5 s
    };
    int i = 0;
    for (const Case& c : cases) {
        GIFExporter::Request r = request("small.mov", "cut" + std::to_string(i++) + ".gif");
        r.segments = c.segments;
        const Outcome outcome = runGifExport(r);
        ASSERT_FALSE(outcome.error) << outcome.error->errorDescription();
        const auto gif = testing::decodeGif(r.destination);
        ASSERT_TRUE(gif);
        EXPECT_EQ(gif->width, 240); // not scaled up, Auto keeps the shape
        EXPECT_EQ(gif->height, 136);
        EXPECT_EQ(gif->delays.size(), c.frames);
        EXPECT_EQ(std::accumulate(gif->delays.begin(), gif->delays.end(), 0), c.hundredths);
    }
}

TEST_F(GIFExporterTest, FailuresRaiseTheAlertAndReturnToTheEditor) {
    const fs::path audioOnly = folder_ / "audio-only.m4a";
    ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=duration=0.5 -c:a aac '" +
                           audioOnly.string() + "'")
                              .c_str()),
              0);
    struct Case {
        const char* name;
        GIFExporter::Request request;
        std::string message;
    };
    GIFExporter::Request noRenderer = request("small.mov", "no-renderer.gif");
    noRenderer.makeRenderer = [] { return nullptr; };
    GIFExporter::Request unwritable = request("small.mov", "x.gif");
    unwritable.destination = "/nonexistent-folder/x.gif";
    GIFExporter::Request noVideo = request("audio-only.m4a", "no-video.gif");
    GIFExporter::Request missing = request("missing.mov", "missing.gif");
    const Case cases[] = {
        {"reader stopped on a failed frame", noRenderer, "Export failed: GPU renderer unavailable"},
        {"unwritable destination", unwritable,
         "Export failed: Cannot create /nonexistent-folder/x.gif: No such file or directory"},
        {"no video track", noVideo, "Export failed: No video track found"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = runGifExport(c.request);
        ASSERT_TRUE(outcome.error) << c.name;
        EXPECT_EQ(outcome.error->kind(), TamrixError::Kind::exportFailed) << c.name;
        EXPECT_EQ(outcome.error->errorDescription(), c.message) << c.name;
        EXPECT_EQ(outcome.finalPhase, AppPhase::previewing()) << c.name;
        EXPECT_TRUE(outcome.revealed.empty()) << c.name;
        EXPECT_TRUE(outcome.allOnMainThread) << c.name;
    }
    // A file that can't be read fails with the media layer's reason, prefixed once.
    const Outcome outcome = runGifExport(missing);
    ASSERT_TRUE(outcome.error);
    const std::string text = outcome.error->errorDescription();
    EXPECT_EQ(text.rfind("Export failed: ", 0), 0u) << text;
    EXPECT_NE(text.find("missing.mov"), std::string::npos) << text;
    EXPECT_EQ(text.find("Export failed: Export failed"), std::string::npos) << text;
}

} // namespace
} // namespace tamrix
