#include "recording/CaptureGeometry.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

struct SizeCase {
    const char* name;
    CaptureMode mode;
    double displayWidth;
    double displayHeight;
    desktop::Rect windowFrame;
    CodableRect captureRect;
    double scale;
    StreamSize expected;
};

class StreamSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(StreamSizeTest, IsThePointsTimesTheWholeScaleMadeEven) {
    const SizeCase& c = GetParam();
    capture::Display display{1, static_cast<int>(c.displayWidth), static_cast<int>(c.displayHeight),
                             desktop::Rect{0, 0, c.displayWidth, c.displayHeight}};
    capture::Window window;
    window.frame = c.windowFrame;
    EXPECT_EQ(streamSize(c.mode, display, window, c.captureRect, c.scale), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StreamSizeTest,
    ::testing::Values(
        SizeCase{"RetinaScreen", CaptureMode::screen, 1512, 982, {}, {0, 0, 1512, 982}, 2.0, {3024, 1964}},
        SizeCase{
            "ScreenIgnoresTheRect", CaptureMode::screen, 1920, 1080, {}, {0, 0, 10, 10}, 1.0, {1920, 1080}},
        SizeCase{"OddScreen", CaptureMode::screen, 1513, 981, {}, {}, 1.0, {1512, 980}},
        SizeCase{"FractionalWindowAtTwo",
                 CaptureMode::window,
                 1920,
                 1080,
                 {10, 20, 801.5, 600.4},
                 {},
                 2.0,
                 {1602, 1200}},
        SizeCase{"FractionalWindowAtOne",
                 CaptureMode::window,
                 1920,
                 1080,
                 {10, 20, 801.5, 600.4},
                 {},
                 1.0,
                 {800, 600}},
        SizeCase{"AreaTruncatedThenEven",
                 CaptureMode::area,
                 1920,
                 1080,
                 {},
                 {5, 5, 1513.9, 333.3},
                 1.0,
                 {1512, 332}},
        // Only the whole part of a fractional scale counts; the stream scales the grab down to it.
        SizeCase{"FractionalScale", CaptureMode::area, 1920, 1080, {}, {0, 0, 300, 200}, 1.5, {300, 200}},
        SizeCase{"EmptyArea", CaptureMode::area, 1920, 1080, {}, {0, 0, 0.5, 0.5}, 1.0, {0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(StreamSizeTest, WindowModeWithoutAWindowHasNoSize) {
    capture::Display display{1, 1920, 1080, desktop::Rect{0, 0, 1920, 1080}};
    EXPECT_EQ(streamSize(CaptureMode::window, display, std::nullopt, CodableRect{0, 0, 100, 100}, 1.0),
              (StreamSize{0, 0}));
}

TEST(CapturedAreaTest, CountsFromTheDisplayCornerExceptForAWindow) {
    capture::Display second{2, 1280, 1024, desktop::Rect{1920, 56, 1280, 1024}};
    const CodableRect rect{100, 50, 400, 300};
    EXPECT_EQ(capturedArea(CaptureMode::screen, second, CodableRect{0, 0, 1280, 1024}),
              (desktop::Rect{1920, 56, 1280, 1024}));
    EXPECT_EQ(capturedArea(CaptureMode::area, second, rect), (desktop::Rect{2020, 106, 400, 300}));
    // A window's frame is already in the desktop's space.
    EXPECT_EQ(capturedArea(CaptureMode::window, second, rect), (desktop::Rect{100, 50, 400, 300}));
}

} // namespace
} // namespace tamrix
