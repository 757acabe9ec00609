#include "render/CompositorLayout.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(InsetGeometry, FitsTheSourceInsideThePaddedCanvas) {
    const struct {
        double padding;
        float srcW, srcH, outW, outH;
        InsetGeometry expected;
    } cases[] = {
        // 16:9 into 16:9: both padded sides are used.
        {0.08, 1920, 1080, 1920, 1080, {153.6f, 86.4f, 1612.8f, 907.2f, 32}},
        // 4:3 into 16:9: the padded height holds, the width narrows.
        {0.08, 1440, 1080, 1920, 1080, {355.2f, 86.4f, 1209.6f, 907.2f, 32}},
        // Landscape into a square canvas: the padded width holds.
        {0.1, 1600, 900, 1000, 1000, {100, 275, 800, 450, 32}},
        {0, 640, 480, 640, 480, {0, 0, 640, 480, 32}},
    };
    for (const auto& c : cases) {
        BackgroundSettings settings;
        settings.padding = c.padding;
        const InsetGeometry g = insetGeometry(settings, c.srcW, c.srcH, c.outW, c.outH);
        EXPECT_NEAR(g.x, c.expected.x, 1e-3);
        EXPECT_NEAR(g.y, c.expected.y, 1e-3);
        EXPECT_NEAR(g.width, c.expected.width, 1e-3);
        EXPECT_NEAR(g.height, c.expected.height, 1e-3);
        EXPECT_EQ(g.cornerRadius, c.expected.cornerRadius);
    }
}

// A project file may carry any padding and radius: the inset stays on the canvas, its corners
// round at most into a full pill, and the shadow built from it is defined.
TEST(InsetGeometry, KeepsValuesNoEditorWritesOnTheCanvas) {
    const struct {
        double padding, radius;
        float width, height, cornerRadius;
    } cases[] = {
        {1e300, 32, 0, 0, 0},       // no room left for the video
        {0.7, 32, 0, 0, 0},         // beyond a half
        {-1e300, 32, 640, 360, 32}, // no padding
        {0.25, 1e300, 320, 180, 90}, {0.08, -5, 537.6f, 302.4f, 0},
    };
    for (const auto& c : cases) {
        BackgroundSettings settings;
        settings.padding = c.padding;
        settings.cornerRadius = c.radius;
        const InsetGeometry g = insetGeometry(settings, 1920, 1080, 640, 360);
        EXPECT_NEAR(g.width, c.width, 1e-3) << c.padding << " " << c.radius;
        EXPECT_NEAR(g.height, c.height, 1e-3) << c.padding << " " << c.radius;
        EXPECT_NEAR(g.x, (640 - c.width) / 2, 1e-3) << c.padding << " " << c.radius;
        EXPECT_NEAR(g.cornerRadius, c.cornerRadius, 1e-3) << c.padding << " " << c.radius;
    }
}

TEST(WebcamPlacement, CornersMarginsAndRadius) {
    const double W = 1920, H = 1080, size = 384, m = 30.72;
    const struct {
        WebcamPosition position;
        double x, y;
    } corners[] = {
        {WebcamPosition::topLeft, m, H - size - m},
        {WebcamPosition::topRight, W - size - m, H - size - m},
        {WebcamPosition::bottomLeft, m, m},
        {WebcamPosition::bottomRight, W - size - m, m},
    };
    for (const auto& c : corners) {
        const WebcamPlacement p = webcamPlacement(c.position, 0.2, 1.0, W, H, 640, 640);
        EXPECT_NEAR(p.rect.x, c.x, 1e-9) << rawValue(c.position);
        EXPECT_NEAR(p.rect.y, c.y, 1e-9) << rawValue(c.position);
        EXPECT_NEAR(p.rect.width, size, 1e-9);
        EXPECT_NEAR(p.rect.height, size, 1e-9);
        EXPECT_NEAR(p.cornerRadius, 103.68, 1e-9);
        EXPECT_EQ(p.drawRect, p.rect); // a square image covers the square exactly
    }
}

TEST(WebcamPlacement, ShrinksOnlyWhenReallyZoomed) {
    EXPECT_NEAR(webcamPlacement(WebcamPosition::bottomRight, 0.2, 4.0, 1920, 1080, 1, 1).rect.width, 192,
                1e-9);
    EXPECT_NEAR(webcamPlacement(WebcamPosition::bottomRight, 0.2, 1.001, 1920, 1080, 1, 1).rect.width, 384,
                1e-9);
    EXPECT_LT(webcamPlacement(WebcamPosition::bottomRight, 0.2, 1.0011, 1920, 1080, 1, 1).rect.width, 384);
}

TEST(WebcamPlacement, DrawRectCoversTheSquareCentred) {
    // Landscape: as tall as the square, wider on both sides.
    const WebcamPlacement wide = webcamPlacement(WebcamPosition::bottomLeft, 0.2, 1, 1000, 1000, 1280, 720);
    EXPECT_NEAR(wide.drawRect.height, 200, 1e-9);
    EXPECT_NEAR(wide.drawRect.width, 200 * 1280.0 / 720.0, 1e-9);
    EXPECT_NEAR(wide.drawRect.x + wide.drawRect.width / 2, wide.rect.x + 100, 1e-9);
    EXPECT_NEAR(wide.drawRect.y, wide.rect.y, 1e-9);
    // Portrait: as wide as the square, taller on both sides.
    const WebcamPlacement tall = webcamPlacement(WebcamPosition::topRight, 0.2, 1, 1000, 1000, 720, 1280);
    EXPECT_NEAR(tall.drawRect.width, 200, 1e-9);
    EXPECT_NEAR(tall.drawRect.height, 200 * 1280.0 / 720.0, 1e-9);
    EXPECT_NEAR(tall.drawRect.y + tall.drawRect.height / 2, tall.rect.y + 100, 1e-9);
    EXPECT_NEAR(tall.drawRect.x, tall.rect.x, 1e-9);
}

TEST(CursorPosition, InterpolatesBetweenSamplesAndHoldsOutside) {
    const std::vector<CursorPosition> two{{0, 0, 1.0}, {100, 50, 2.0}};
    const struct {
        double time;
        CursorPoint expected;
    } cases[] = {{0.0, {0, 0}},      {1.0, {0, 0}},    {1.5, {50, 25}},
                 {1.75, {75, 37.5}}, {2.0, {100, 50}}, {9, {100, 50}}};
    for (const auto& c : cases)
        EXPECT_EQ(interpolatedCursorPosition(two, c.time), c.expected) << c.time;
    EXPECT_EQ(interpolatedCursorPosition({}, 1.0), std::nullopt);
    EXPECT_EQ(interpolatedCursorPosition({{7, 8, 3.0}}, 1.0), (CursorPoint{7, 8}));
}

TEST(CursorPosition, FindsTheRightPairAmongMany) {
    // 16 ms samples moving one pixel each along x: the search must land on the pair around t.
    std::vector<CursorPosition> samples;
    for (int i = 0; i < 1000; ++i)
        samples.push_back({static_cast<double>(i), 5, i * 0.016});
    for (double t : {0.001, 0.5, 3.3333, 7.9, 15.98}) {
        const auto p = interpolatedCursorPosition(samples, t);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, t / 0.016, 1e-6) << t;
        EXPECT_EQ(p->y, 5);
    }
    // Two samples at the same instant: the earlier of the pair is taken, nothing divides by zero.
    const std::vector<CursorPosition> repeated{{0, 0, 0}, {10, 10, 1}, {20, 20, 1}, {30, 30, 2}};
    const auto p = interpolatedCursorPosition(repeated, 1.5);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 25, 1e-9);
}

} // namespace
} // namespace tamrix
