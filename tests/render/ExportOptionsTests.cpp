#include "render/ExportFormat.h"
#include "render/GIFExporter.h"
#include "render/VideoExporter.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

using Resolution = VideoExporter::ExportResolution;

TEST(ExportFormat, RawValuesRoundTripAndOthersAreNone) {
    EXPECT_EQ(rawValue(ExportFormat::mp4), "MP4");
    EXPECT_EQ(rawValue(ExportFormat::gif), "GIF");
    for (const ExportFormat format : allExportFormats)
        EXPECT_EQ(exportFormatFromRawValue(rawValue(format)), format);
    for (const char* other : {"mp4", "gif", "", "MOV", "GIF "})
        EXPECT_EQ(exportFormatFromRawValue(other), std::nullopt) << other;
}

TEST(ExportResolution, RawValuesInOrderRoundTripAndOthersAreNone) {
    const std::vector<std::string_view> expected{"Original", "4K (3840x2160)", "1080p", "720p"};
    std::vector<std::string_view> raw;
    for (const Resolution r : VideoExporter::allResolutions) {
        raw.push_back(rawValue(r));
        EXPECT_EQ(exportResolutionFromRawValue(rawValue(r)), r);
    }
    EXPECT_EQ(raw, expected);
    for (const char* other : {"original", "4K", "1080P", "720", ""})
        EXPECT_EQ(exportResolutionFromRawValue(other), std::nullopt) << other;
}

TEST(VideoExporter, CanvasSizeOfEachResolutionAndRatio) {
    const struct {
        Resolution resolution;
        CanvasAspectRatio ratio;
        CanvasSize natural;
        CanvasSize expected;
    } cases[] = {
        {Resolution::hd1080, CanvasAspectRatio::ratio16x9, {2880, 1800}, {1920, 1080}},
        {Resolution::hd1080, CanvasAspectRatio::ratio1x1, {2880, 1800}, {1920, 1920}},
        {Resolution::hd1080, CanvasAspectRatio::ratio9x16, {2880, 1800}, {1920, 3412}},
        {Resolution::hd720, CanvasAspectRatio::ratio4x3, {2880, 1800}, {1280, 960}},
        // The base size is landscape whatever the recording's shape.
        {Resolution::fourK, CanvasAspectRatio::automatic, {1000, 2000}, {3840, 2160}},
        {Resolution::original, CanvasAspectRatio::automatic, {1278, 718}, {1278, 718}},
        {Resolution::original, CanvasAspectRatio::ratio16x9, {1440, 900}, {1600, 900}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VideoExporter::canvasSize(c.resolution, c.ratio, c.natural), c.expected)
            << rawValue(c.resolution) << " " << rawValue(c.ratio);
}

TEST(GIFExporter, CanvasSizeScalesDownToAtMost640AndFloorsToEven) {
    const struct {
        CanvasAspectRatio ratio;
        CanvasSize natural;
        CanvasSize expected;
    } cases[] = {
        {CanvasAspectRatio::automatic, {1920, 1080}, {640, 360}},
        {CanvasAspectRatio::ratio16x9, {1920, 1080}, {640, 360}},
        {CanvasAspectRatio::ratio1x1, {1920, 1080}, {640, 640}},
        {CanvasAspectRatio::ratio9x16, {1920, 1080}, {640, 1136}},
        {CanvasAspectRatio::automatic, {500, 300}, {500, 300}}, // never scaled up
        {CanvasAspectRatio::automatic, {1279, 719}, {640, 358}},
        {CanvasAspectRatio::automatic, {501, 301}, {500, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GIFExporter::canvasSize(c.ratio, c.natural), c.expected)
            << rawValue(c.ratio) << " " << c.natural.width << "x" << c.natural.height;
}

TEST(GIFExporter, FrameDelaysAlternate8And9SoTheLengthStaysExact) {
    long total = 0;
    for (long i = 0; i < 1200; ++i) {
        const int delay = GIFExporter::frameDelayHundredths(i);
        EXPECT_TRUE(delay == 8 || delay == 9) << "frame " << i << ": " << delay;
        total += delay;
        // The first n frames last n/12 s, to the nearest hundredth.
        const double exact = (i + 1) * 100.0 / 12.0;
        EXPECT_LE(std::abs(total - exact), 0.5) << "after frame " << i;
    }
    EXPECT_EQ(total, 10000); // 100 s of frames
}

} // namespace
} // namespace tamrix
