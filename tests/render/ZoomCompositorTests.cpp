#include "ComposedFrames.h"
#include "TestMovies.h"
#include "platform/media/CompositionRequest.h"
#include "platform/media/FileAsset.h"
#include "render/SegmentComposition.h"
#include "render/ZoomCompositionInstruction.h"
#include "render/ZoomCompositor.h"
#include "render/ZoomCompositorSetup.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace tamrix {
namespace {

using testing::isNear;
using testing::pixelAt;

struct Recording {
    std::shared_ptr<media::FileAsset> asset;
    media::AssetTrack video;
};

Recording openMovie(const std::filesystem::path& path) {
    auto asset = media::Asset::open(path);
    return {asset, asset->media::Asset::tracks(media::MediaType::video).at(0)};
}

ZoomCompositorSetup setupFor(const Recording& recording) {
    ZoomCompositorSetup setup;
    setup.videoSize = {static_cast<double>(recording.video.naturalSize.width),
                       static_cast<double>(recording.video.naturalSize.height)};
    return setup;
}

class ZoomCompositorTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
    static void SetUpTestSuite() {
        folder_ = testing::scratchFolder("compositor");
        testing::writeMovie(folder_ / "blue.mov",
                            {.width = 160, .height = 90, .seconds = 0.5, .content = "colour:blue"});
        testing::writeMovie(folder_ / "green.mov",
                            {.width = 64, .height = 48, .seconds = 1, .content = "colour:lime"});
    }
    static std::filesystem::path folder_;
};
std::filesystem::path ZoomCompositorTest::folder_;

TEST_F(ZoomCompositorTest, FailuresEndReadingWithTheCompositorsText) {
    const Recording rec = openMovie(folder_ / "blue.mov");
    struct Case {
        const char* name;
        bool plainInstruction;
        std::function<void(const std::shared_ptr<media::VideoCompositor>&)> configure;
        const char* error;
    };
    const Case cases[] = {
        {"never configured", false, nullptr, "No zoom animator configured"},
        {"foreign instruction", true, [&](const auto& c) { configureZoomCompositor(c, setupFor(rec)); },
         "Missing source frame"},
        {"no renderer", false,
         [&](const auto& c) {
             ZoomCompositorSetup setup = setupFor(rec);
             setup.makeRenderer = [] { return nullptr; };
             configureZoomCompositor(c, setup);
         },
         "GPU renderer unavailable"},
    };
    for (const Case& c : cases) {
        media::VideoComposition composition = makeVideoComposition(*rec.asset, rec.video, 30, 160, 90);
        if (c.plainInstruction) {
            auto plain = std::make_shared<media::VideoCompositionInstruction>();
            plain->timeRange = {media::Time::zero(), rec.asset->duration()};
            plain->requiredSourceTrackIDs = {rec.video.trackID};
            composition.instructions = {plain};
        }
        const auto result = testing::readComposedFrames(rec.asset, rec.video, composition, c.configure);
        EXPECT_EQ(result.status, media::ReaderStatus::failed) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name;
        EXPECT_TRUE(result.frames.empty()) << c.name;
    }
}

TEST_F(ZoomCompositorTest, DrawsTheInsetOnItsBackgroundAtTheRenderSize) {
    const Recording rec = openMovie(folder_ / "blue.mov");
    ZoomCompositorSetup setup = setupFor(rec);
    setup.backgroundSettings.type = BackgroundColor{1, 0, 0};
    setup.backgroundSettings.padding = 0.1;
    setup.backgroundSettings.cornerRadius = 12;
    const auto result = testing::readComposedFrames(
        rec.asset, rec.video, makeVideoComposition(*rec.asset, rec.video, 30, 200, 200),
        [&](const auto& c) { ASSERT_TRUE(configureZoomCompositor(c, setup)); });
    ASSERT_EQ(result.status, media::ReaderStatus::completed) << result.error;
    ASSERT_EQ(result.frames.size(), 15u);
    for (const auto& sample : result.frames) {
        const media::PixelBuffer& frame = *sample.video;
        ASSERT_EQ(frame.width(), 200);
        ASSERT_EQ(frame.height(), 200);
        // Inset: 160 x 90 fitted into 160 x 160 gives (20, 55, 160, 90).
        EXPECT_TRUE(isNear(pixelAt(frame, 2, 2), 255, 0, 0));       // background
        EXPECT_TRUE(isNear(pixelAt(frame, 100, 100), 0, 0, 255));   // video
        EXPECT_TRUE(isNear(pixelAt(frame, 21, 56), 255, 0, 0, 60)); // rounded corner shows background
        // The shadow falls below the inset, not above it.
        const int below = pixelAt(frame, 100, 150)[2];
        const int above = pixelAt(frame, 100, 50)[2];
        EXPECT_LT(below, above - 10) << "below " << below << " above " << above;
    }
}

TEST_F(ZoomCompositorTest, WithoutBackgroundZoomWebcamOrCursorTheSourcePassesThrough) {
    const Recording rec = openMovie(folder_ / "blue.mov");
    const auto result = testing::readComposedFrames(
        rec.asset, rec.video, makeVideoComposition(*rec.asset, rec.video, 30, 320, 320), [&](const auto& c) {
            auto compositor = std::dynamic_pointer_cast<ZoomCompositor>(c);
            ASSERT_TRUE(compositor);
            compositor->setAnimator(
                std::make_shared<const ZoomAnimator>(std::vector<ClickEvent>{}, ZoomAnimator::Size{160, 90}));
        });
    ASSERT_EQ(result.status, media::ReaderStatus::completed) << result.error;
    ASSERT_FALSE(result.frames.empty());
    EXPECT_EQ(result.frames[0].video->width(), 160); // the source frame itself, not a drawn one
}

TEST_F(ZoomCompositorTest, WebcamSitsInItsCorner) {
    const Recording rec = openMovie(folder_ / "blue.mov");
    for (const WebcamPosition position : {WebcamPosition::bottomRight, WebcamPosition::topLeft}) {
        ZoomCompositorSetup setup = setupFor(rec);
        setup.backgroundSettings.type = BackgroundColor{1, 0, 0};
        setup.webcamURL = folder_ / "green.mov";
        setup.webcamPosition = position;
        setup.webcamSizeFraction = 0.25;
        const auto result = testing::readComposedFrames(
            rec.asset, rec.video, makeVideoComposition(*rec.asset, rec.video, 30, 320, 180),
            [&](const auto& c) { configureZoomCompositor(c, setup); });
        ASSERT_EQ(result.status, media::ReaderStatus::completed) << result.error;
        ASSERT_FALSE(result.frames.empty());
        // The square is 80 px with a 6.4 px margin; its centre is 46.4 px in from the corner.
        const media::PixelBuffer& frame = *result.frames.back().video;
        const bool right = position == WebcamPosition::bottomRight;
        const int cx = right ? 320 - 46 : 46, cy = right ? 180 - 46 : 46;
        EXPECT_TRUE(isNear(pixelAt(frame, cx, cy), 0, 255, 0)) << rawValue(position);
        const int ox = right ? 46 : 320 - 46, oy = right ? 46 : 180 - 46;
        EXPECT_FALSE(isNear(pixelAt(frame, ox, oy), 0, 255, 0)) << rawValue(position);
    }
}

// Direct requests, to count the shadow images drawn.
struct DirectFrames {
    std::shared_ptr<ZoomCompositor> compositor = std::make_shared<ZoomCompositor>();
    std::shared_ptr<media::RenderContext> context =
        std::make_shared<media::RenderContext>(media::Size{160, 120});
    std::shared_ptr<const ZoomCompositionInstruction> instruction =
        std::make_shared<ZoomCompositionInstruction>(
            1, media::TimeRange{media::Time::zero(), media::Time{10, 1}});
    media::PixelBufferRef source = media::PixelBuffer::make(80, 60);

    void render(int count) {
        for (int i = 0; i < count; ++i)
            compositor->startRequest(std::make_shared<media::CompositionRequest>(
                media::Time{i, 30}, instruction,
                std::vector<media::CompositionRequest::SourceFrame>{{1, source}}, context));
    }
};

TEST(ZoomCompositorShadow, IsDrawnAgainOnlyWhenItsGeometryChanges) {
    DirectFrames frames;
    ZoomCompositorSetup setup;
    setup.videoSize = {80, 60};
    ASSERT_TRUE(configureZoomCompositor(frames.compositor, setup));
    frames.render(3);
    EXPECT_EQ(frames.compositor->shadowImageBuildCount(), 1);

    BackgroundSettings rounder = setup.backgroundSettings;
    rounder.cornerRadius = 8;
    frames.compositor->configureBackground(rounder);
    frames.render(3);
    EXPECT_EQ(frames.compositor->shadowImageBuildCount(), 2);

    // Settings that leave the geometry alone keep the shadow: the cursor, or another background.
    frames.compositor->setCursorScale(2.0);
    frames.render(2);
    EXPECT_EQ(frames.compositor->shadowImageBuildCount(), 2);
    rounder.type = BackgroundColor{0.9, 0.1, 0.1};
    frames.compositor->configureBackground(rounder);
    frames.render(2);
    EXPECT_EQ(frames.compositor->shadowImageBuildCount(), 2);
}

TEST(ZoomCompositorShadow, AFullConfigurationKeepsTheShadowAndTheWebcamWhenTheyDidNotChange) {
    DirectFrames frames;
    ZoomCompositorSetup setup;
    setup.videoSize = {80, 60};
    setup.webcamURL = "/nonexistent/webcam.mov";
    ASSERT_TRUE(configureZoomCompositor(frames.compositor, setup));
    frames.render(2);
    const auto webcamRevision = frames.compositor->configuration()->webcamRevision;

    // An edit of the zooms, the cursor or the webcam's corner: a new configuration, same shadow
    // and same webcam reader.
    setup.clicks.push_back(ClickEvent{});
    setup.cursorScale = 2;
    setup.webcamPosition = WebcamPosition::topLeft;
    ASSERT_TRUE(configureZoomCompositor(frames.compositor, setup));
    frames.render(2);
    EXPECT_EQ(frames.compositor->shadowImageBuildCount(), 1);
    EXPECT_EQ(frames.compositor->configuration()->webcamRevision, webcamRevision);
    EXPECT_EQ(frames.compositor->configuration()->webcamPosition, WebcamPosition::topLeft);

    setup.backgroundSettings.cornerRadius = 4;
    setup.webcamURL = "/nonexistent/other.mov";
    ASSERT_TRUE(configureZoomCompositor(frames.compositor, setup));
    frames.render(1);
    EXPECT_EQ(frames.compositor->shadowImageBuildCount(), 2);
    EXPECT_NE(frames.compositor->configuration()->webcamRevision, webcamRevision);
}

TEST(ZoomCompositorConfiguration, AFrameInFlightKeepsItsSnapshot) {
    ZoomCompositor compositor;
    compositor.setCursorScale(2.0);
    const auto before = compositor.configuration();
    compositor.configure([](ZoomCompositor::Configuration& c) {
        c.cursorScale = 5.0;
        c.webcamSizeFraction = 0.4;
    });
    EXPECT_EQ(before->cursorScale, 2.0);
    EXPECT_EQ(before->webcamSizeFraction, 0.2);
    EXPECT_EQ(compositor.configuration()->cursorScale, 5.0);
    EXPECT_EQ(compositor.configuration()->webcamSizeFraction, 0.4);
}

TEST(ZoomCompositorConfiguration, LiveUpdatesWhileFramesAreDrawn) {
    // Background, cursor and webcam edits from another thread while frames render: every frame
    // must still come out whole (the sanitizers catch a cache freed under a frame).
    DirectFrames frames;
    ZoomCompositorSetup setup;
    setup.videoSize = {80, 60};
    setup.cursorPositions = {{0, 0, 0}, {80, 60, 1}};
    ASSERT_TRUE(configureZoomCompositor(frames.compositor, setup));
    std::atomic<bool> done{false};
    std::thread updates([&] {
        for (int i = 0; !done; ++i) {
            BackgroundSettings settings;
            settings.padding = (i % 2) ? 0.05 : 0.1;
            settings.cornerRadius = i % 16;
            settings.type = BackgroundColor{(i % 3) / 2.0, 0.2, 0.3};
            frames.compositor->configureBackground(settings);
            frames.compositor->setCursorScale(1 + i % 4);
            frames.compositor->setCursorPositions({{static_cast<double>(i % 80), 10, 0}});
        }
    });
    frames.render(40);
    done = true;
    updates.join();
    EXPECT_GE(frames.compositor->shadowImageBuildCount(), 1);
}

} // namespace
} // namespace tamrix
