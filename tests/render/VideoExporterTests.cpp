#include "ExportRuns.h"
#include "MovieProbe.h"
#include "TestMovies.h"
#include "model/TamrixError.h"
#include "render/VideoExporter.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

namespace fs = std::filesystem;
using Resolution = VideoExporter::ExportResolution;

using testing::runVideoExport;

class VideoExporterTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
    static void SetUpTestSuite() {
        folder_ = testing::scratchFolder("mp4-export");
        testing::writeMovie(folder_ / "tiny.mov", {.width = 160, .height = 90, .seconds = 0.3, .fps = 10});
        testing::writeMovie(folder_ / "tone.mov",
                            {.width = 160, .height = 90, .seconds = 2.0, .fps = 10, .withAudio = true});
    }

    static VideoExporter::Request request(const std::string& movie, const std::string& out) {
        VideoExporter::Request r;
        r.videoURL = folder_ / movie;
        r.to = folder_ / out;
        r.metadata.frameRate = 10;
        r.metadata.displayScaleFactor = 2.0;
        r.metadata.clickEvents = {
            ClickEvent{.x = 40, .y = 20, .timestamp = 0.5, .startOffset = 0.4, .endOffset = 0.5}};
        r.segments = {TimelineSegment{}};
        r.cursorPositions = {{0, 0, 0}, {80, 45, 2}};
        return r;
    }
    static fs::path folder_;
};
fs::path VideoExporterTest::folder_;

TEST_F(VideoExporterTest, MovieSizeFollowsResolutionAndRatio) {
    const struct {
        Resolution resolution;
        CanvasAspectRatio ratio;
        int width, height;
    } cases[] = {
        {Resolution::original, CanvasAspectRatio::automatic, 160, 90},
        {Resolution::original, CanvasAspectRatio::ratio1x1, 160, 160},
        {Resolution::hd720, CanvasAspectRatio::ratio4x3, 1280, 960},
        {Resolution::hd1080, CanvasAspectRatio::ratio9x16, 1920, 3412},
    };
    int i = 0;
    for (const auto& c : cases) {
        VideoExporter::Request r = request("tiny.mov", "size" + std::to_string(i++) + ".mp4");
        r.resolution = c.resolution;
        r.canvasAspectRatio = c.ratio;
        ASSERT_NO_THROW(runVideoExport(r)) << rawValue(c.resolution) << " " << rawValue(c.ratio);
        const auto probe = testing::probeMovie(r.to);
        ASSERT_TRUE(probe && probe->video);
        EXPECT_EQ(probe->video->width, c.width) << rawValue(c.resolution) << " " << rawValue(c.ratio);
        EXPECT_EQ(probe->video->height, c.height) << rawValue(c.resolution) << " " << rawValue(c.ratio);
        EXPECT_EQ(probe->video->codec, "h264");
        EXPECT_EQ(probe->video->profile, testing::h264HighProfile());
        EXPECT_EQ(probe->video->frames, 3); // 0.3 s at the recording's 10 fps
        EXPECT_FALSE(probe->audio);
    }
}

TEST_F(VideoExporterTest, LengthFollowsSpeedsAndCutsAndKeepsTheAudio) {
    const struct {
        const char* name;
        std::vector<TimelineSegment> segments;
        double seconds;
    } cases[] = {
        {"whole", {TimelineSegment{}}, 2.0},
        {"speed 2", {TimelineSegment{.speed = 2.0}}, 1.0},
        {"two slices", {TimelineSegment{.endFraction = 0.25}, TimelineSegment{.startFraction = 0.5}}, 1.5},
    };
    int i = 0;
    for (const auto& c : cases) {
        VideoExporter::Request r = request("tone.mov", "length" + std::to_string(i++) + ".mp4");
        r.segments = c.segments;
        const testing::VideoExportRun progress = runVideoExport(r);
        const auto probe = testing::probeMovie(r.to);
        ASSERT_TRUE(probe && probe->video && probe->audio) << c.name;
        EXPECT_EQ(probe->video->frames, static_cast<int>(c.seconds * 10 + 0.5)) << c.name;
        EXPECT_NEAR(probe->video->seconds, c.seconds, 0.11) << c.name;
        EXPECT_EQ(probe->audio->codec, "aac") << c.name;
        EXPECT_EQ(probe->audio->sampleRate, 48000) << c.name;
        EXPECT_EQ(probe->audio->channels, 2) << c.name;
        EXPECT_NEAR(probe->audio->seconds, c.seconds, 0.1) << c.name;

        ASSERT_FALSE(progress.reports.empty()) << c.name;
        EXPECT_TRUE(progress.allOnMainThread) << c.name;
        EXPECT_EQ(progress.reports.front(), 0.0) << c.name; // the first sample reports
        for (std::size_t k = 1; k < progress.reports.size(); ++k) {
            EXPECT_GT(progress.reports[k], progress.reports[k - 1]) << c.name;
            EXPECT_LE(progress.reports[k], 1.0) << c.name;
        }
    }
}

TEST_F(VideoExporterTest, FailuresAreReportedNotPassedOffAsAMovie) {
    const fs::path audioOnly = folder_ / "audio-only.m4a";
    ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=duration=0.5 -c:a aac '" +
                           audioOnly.string() + "'")
                              .c_str()),
              0);
    VideoExporter::Request noRenderer = request("tone.mov", "no-renderer.mp4");
    noRenderer.makeRenderer = [] { return nullptr; };
    VideoExporter::Request noVideo = request("audio-only.m4a", "no-video.mp4");
    VideoExporter::Request unwritable = request("tiny.mov", "x.mp4");
    unwritable.to = "/nonexistent-folder/x.mp4";
    const struct {
        const char* name;
        VideoExporter::Request request;
        std::string description; // empty: any text
    } cases[] = {
        {"reader stopped on a failed frame", noRenderer, "Export failed: GPU renderer unavailable"},
        {"no video track", noVideo, "Export failed: No video track found"},
        {"unwritable destination", unwritable, ""},
    };
    for (const auto& c : cases) {
        try {
            runVideoExport(c.request);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const TamrixError& e) {
            EXPECT_EQ(e.kind(), TamrixError::Kind::exportFailed) << c.name;
            if (!c.description.empty()) {
                EXPECT_EQ(e.errorDescription(), c.description) << c.name;
            }
            EXPECT_FALSE(e.detail().empty()) << c.name;
        }
    }
}

} // namespace
} // namespace tamrix
