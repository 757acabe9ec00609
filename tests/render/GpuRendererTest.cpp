#include "render/GpuRenderer.h"

#include "RenderTestSupport.h"
#include "render/ShadowImage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace tamrix {
namespace {

using test::Bgra;
using test::kBlue;
using test::kGreen;
using test::kGrey;
using test::kRed;
using test::kWhite;
using test::pixelAt;

class GpuRendererTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(renderer_) << "no GPU renderer on this machine"; }

    void renderOrFail(const GpuRenderer::RenderParams& params) { ASSERT_TRUE(renderer_->render(params)); }

    std::unique_ptr<GpuRenderer> renderer_ = test::makeRenderer();
};

// A 64 × 48 canvas with a grey 32 × 24 source inset at (8, 6, 48, 36) on a background.
GpuRenderer::RenderParams insetScene(std::optional<RgbaColor> bgColor) {
    auto params = test::frameParams(test::solidBuffer(32, 24, kGreen), 64, 48);
    params.hasBackground = true;
    params.bgColor = bgColor;
    params.insetX = 8;
    params.insetY = 6;
    params.insetW = 48;
    params.insetH = 36;
    return params;
}

struct FillCase {
    const char* name;
    std::optional<RgbaColor> bgColor;
    Bgra expected;
};

TEST_F(GpuRendererTest, ColourBackgroundFillsAroundTheInset) {
    const FillCase cases[] = {
        {"red", RgbaColor{1, 0, 0, 1}, kRed},
        {"blue-green", RgbaColor{0, 0.5f, 1, 1}, Bgra{255, 128, 0, 255}},
        {"none: 0.15 grey", std::nullopt, Bgra{38, 38, 38, 255}},
        {"half-transparent red, over the pass's black", RgbaColor{1, 0, 0, 0.5f}, Bgra{0, 0, 128, 255}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto params = insetScene(c.bgColor);
        renderOrFail(params);
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {4, 24}, {32, 2}})
            EXPECT_TRUE(test::near(pixelAt(*params.output, x, y), c.expected, 1))
                << x << "," << y << " " << pixelAt(*params.output, x, y);
    }
}

TEST_F(GpuRendererTest, InsetHasRoundedCornersAndShowsTheVideo) {
    auto params = insetScene(RgbaColor{1, 0, 0, 1});
    params.cornerRadius = 10;
    renderOrFail(params);
    const auto& out = *params.output;
    // The rectangle's own corner pixels lie outside the rounding.
    for (auto [x, y] : {std::pair{8, 6}, {55, 6}, {8, 41}, {55, 41}, {9, 7}})
        EXPECT_EQ(pixelAt(out, x, y), kRed) << x << "," << y;
    // Centre and the middle of every edge are video; just outside is background.
    for (auto [x, y] : {std::pair{32, 24}, {8, 24}, {55, 24}, {32, 6}, {32, 41}})
        EXPECT_EQ(pixelAt(out, x, y), kGreen) << x << "," << y;
    for (auto [x, y] : {std::pair{7, 24}, {56, 24}, {32, 5}, {32, 42}})
        EXPECT_EQ(pixelAt(out, x, y), kRed);
}

// Inset at one output pixel per source pixel over a background and a shadow: every video pixel
// away from the rounded corners is the source's own, whatever part of the draw it falls in.
TEST_F(GpuRendererTest, InsetVideoIsWholeAndUnblendedInside) {
    auto source = test::makeBuffer(64, 48, [](int x, int y) {
        return Bgra{uint8_t(4 * x), uint8_t(5 * y), 77, 255};
    });
    auto params = test::frameParams(source, 96, 72);
    params.hasBackground = true;
    params.bgColor = RgbaColor{1, 1, 1, 1};
    params.insetX = 16;
    params.insetY = 12;
    params.insetW = 64;
    params.insetH = 48;
    params.cornerRadius = 8;
    const ShadowCacheKey key{96, 72, 16, 12, 64, 48, 8};
    renderer_->updateShadow(makeShadowImage(key), key);
    for (double scale : {1.0, 1.0005}) {
        params.keyframe = {scale, 32, 24};
        renderOrFail(params);
        int mismatches = 0;
        for (int y = 12; y < 60; ++y)
            for (int x = 16; x < 80; ++x) {
                const bool nearCornerX = x < 16 + 9 || x >= 80 - 9;
                const bool nearCornerY = y < 12 + 9 || y >= 60 - 9;
                if (nearCornerX && nearCornerY) continue;
                const Bgra expected{uint8_t(4 * (x - 16)), uint8_t(5 * (y - 12)), 77, 255};
                if (!test::near(pixelAt(*params.output, x, y), expected, 1) && ++mismatches < 5)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << pixelAt(*params.output, x, y)
                                  << " wanted " << expected;
            }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(GpuRendererTest, ShadowFallsBelowTheInset) {
    auto params = test::frameParams(test::solidBuffer(100, 80, kGrey), 160, 120);
    params.hasBackground = true;
    params.bgColor = RgbaColor{1, 1, 1, 1};
    params.insetX = 30;
    params.insetY = 20;
    params.insetW = 100;
    params.insetH = 80;
    params.cornerRadius = 12;
    const ShadowCacheKey key{160, 120, 30, 20, 100, 80, 12};

    renderOrFail(params);
    EXPECT_EQ(pixelAt(*params.output, 80, 106), kWhite) << "no shadow before one is given";

    renderer_->updateShadow(makeShadowImage(key), key);
    renderOrFail(params);
    const auto& out = *params.output;
    const int below = pixelAt(out, 80, 106).g; // 6 px under the bottom edge
    const int above = pixelAt(out, 80, 13).g;  // 7 px over the top edge
    const int left = pixelAt(out, 23, 60).g;   // 7 px left of the left edge
    EXPECT_LT(below, 215);
    EXPECT_LT(below + 25, above) << "below " << below << ", above " << above;
    EXPECT_LT(below + 15, left) << "below " << below << ", left " << left;
    EXPECT_GE(pixelAt(out, 1, 1).g, 253) << "the shadow stays near the inset";
    EXPECT_EQ(pixelAt(out, 80, 60), kGrey) << "the video covers its own shadow";
}

TEST_F(GpuRendererTest, ShadowTextureChangesOnlyWithItsKey) {
    auto params = insetScene(RgbaColor{1, 1, 1, 1});
    const ShadowCacheKey key{64, 48, 8, 6, 48, 36, 0};
    QImage dark(64, 48, QImage::Format_ARGB32_Premultiplied);
    dark.fill(qRgba(0, 0, 0, 255));
    QImage clear(64, 48, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);

    renderer_->updateShadow(dark, key);
    renderOrFail(params);
    EXPECT_EQ(pixelAt(*params.output, 2, 2), test::kBlack);

    renderer_->updateShadow(clear, key); // same key: the cached shadow stays
    renderOrFail(params);
    EXPECT_EQ(pixelAt(*params.output, 2, 2), test::kBlack);

    renderer_->clearShadow();
    EXPECT_FALSE(renderer_->shadowCacheKey());
    renderOrFail(params);
    EXPECT_EQ(pixelAt(*params.output, 2, 2), kWhite);

    renderer_->updateShadow(dark, key);
    EXPECT_EQ(renderer_->shadowCacheKey(), key);
    renderOrFail(params);
    EXPECT_EQ(pixelAt(*params.output, 2, 2), test::kBlack);
}

TEST_F(GpuRendererTest, BackgroundImageIsStretchedAndKeyedByUrl) {
    QImage quadrants(2, 2, QImage::Format_RGB32);
    quadrants.setPixel(0, 0, qRgb(255, 0, 0));
    quadrants.setPixel(1, 0, qRgb(0, 255, 0));
    quadrants.setPixel(0, 1, qRgb(0, 0, 255));
    quadrants.setPixel(1, 1, qRgb(255, 255, 255));
    QImage black(2, 2, QImage::Format_ARGB32_Premultiplied);
    black.fill(qRgb(0, 0, 0));
    auto params = insetScene(std::nullopt);
    params.insetW = params.insetH = 0; // background only
    const QUrl first = QUrl::fromLocalFile("/backgrounds/first.jpeg");

    renderer_->updateBackgroundImage(first, quadrants);
    renderOrFail(params);
    EXPECT_EQ(pixelAt(*params.output, 2, 2), kRed);
    EXPECT_EQ(pixelAt(*params.output, 61, 2), kGreen);
    EXPECT_EQ(pixelAt(*params.output, 2, 45), kBlue);
    EXPECT_EQ(pixelAt(*params.output, 61, 45), kWhite);

    renderer_->updateBackgroundImage(first, black); // same URL: decoded once, kept
    renderOrFail(params);
    EXPECT_EQ(pixelAt(*params.output, 2, 2), kRed);

    QImage translucent(2, 2, QImage::Format_ARGB32);
    translucent.fill(qRgba(255, 255, 255, 128));
    renderer_->updateBackgroundImage(QUrl::fromLocalFile("/backgrounds/translucent.png"), translucent);
    renderOrFail(params);
    EXPECT_TRUE(test::near(pixelAt(*params.output, 2, 2), Bgra{128, 128, 128, 255}, 1))
        << "blended over the pass's black: " << pixelAt(*params.output, 2, 2);

    renderer_->updateBackgroundImage(QUrl::fromLocalFile("/backgrounds/missing.jpeg"), std::nullopt);
    renderOrFail(params);
    EXPECT_EQ(pixelAt(*params.output, 2, 2), (Bgra{38, 38, 38, 255})) << "no image: the grey fill";
}

// Output and scene rows are top first: the top of the source is the top of the output.
TEST_F(GpuRendererTest, KeepsTopRowsOnTopInEveryPath) {
    auto source = test::makeBuffer(64, 48, [](int, int y) { return y < 24 ? kRed : kBlue; });
    struct Case {
        const char* name;
        bool background;
        double scale;
    };
    for (const Case& c : {Case{"plain", false, 1}, Case{"in scene", true, 1}, Case{"zoomed", false, 1.5},
                          Case{"zoomed scene", true, 1.5}}) {
        SCOPED_TRACE(c.name);
        auto params = test::frameParams(source, 64, 48);
        params.hasBackground = c.background;
        params.keyframe = {c.scale, 32, 24};
        renderOrFail(params);
        EXPECT_EQ(pixelAt(*params.output, 32, 0), kRed);
        EXPECT_EQ(pixelAt(*params.output, 32, 47), kBlue);
    }
}

// A source whose blue and green channels are 4 × x and 5 × y: any sample position can be read
// back from the colour, so the crop origin shows in the output's corners.
media::PixelBufferRef gradient(int width, int height) {
    return test::makeBuffer(width, height, [](int x, int y) {
        return Bgra{uint8_t(4 * x), uint8_t(5 * y), 0, 255};
    });
}

// The colour a linear sample of `gradient` gives at a position in source pixels.
Bgra gradientAt(double x, double y, int width, int height) {
    const double tx = std::clamp(x - 0.5, 0.0, width - 1.0);
    const double ty = std::clamp(y - 0.5, 0.0, height - 1.0);
    return {uint8_t(std::lround(4 * tx)), uint8_t(std::lround(5 * ty)), 0, 255};
}

struct CornerCase {
    const char* name;
    double centerX; // source pixels
    double centerY;
    double originX; // the crop origin it must be clamped to, source pixels
    double originY;
};

TEST_F(GpuRendererTest, ZoomCropNearEachCornerStaysInsideTheCanvas) {
    // Scale 2 on a 64 × 48 canvas: the crop is 32 × 24 canvas pixels.
    const CornerCase corners[] = {
        {"top-left", 1, 1, 0, 0},
        {"top-right", 63, 1, 32, 0},
        {"bottom-left", 1, 47, 0, 24},
        {"bottom-right", 63, 47, 32, 24},
    };
    for (bool background : {true, false}) {
        for (const CornerCase& c : corners) {
            SCOPED_TRACE(std::string(c.name) + (background ? " with background" : " without background"));
            // With a background the whole canvas is the inset, so the scene is the source itself.
            auto params = test::frameParams(gradient(64, 48), 64, 48);
            params.hasBackground = background;
            params.keyframe = {2.0, c.centerX, c.centerY};
            renderOrFail(params);
            for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {31, 20}}) {
                const Bgra expected =
                    gradientAt(c.originX + (x + 0.5) / 2, c.originY + (y + 0.5) / 2, 64, 48);
                EXPECT_TRUE(test::near(pixelAt(*params.output, x, y), expected, 2))
                    << "at " << x << "," << y << ": " << pixelAt(*params.output, x, y) << " wanted "
                    << expected;
            }
        }
    }
}

TEST_F(GpuRendererTest, ZoomWithoutBackgroundCropsInSourcePixels) {
    // A 32 × 24 source on a 64 × 48 canvas at scale 2: a 16 × 12 source crop fills the canvas.
    auto params = test::frameParams(gradient(32, 24), 64, 48);
    params.keyframe = {2.0, 31, 23};
    renderOrFail(params);
    for (auto [x, y] : {std::pair{0, 0}, {63, 47}, {20, 30}}) {
        const Bgra expected = gradientAt(16 + (x + 0.5) / 4, 12 + (y + 0.5) / 4, 32, 24);
        EXPECT_TRUE(test::near(pixelAt(*params.output, x, y), expected, 2))
            << x << "," << y << ": " << pixelAt(*params.output, x, y) << " wanted " << expected;
    }
}

TEST_F(GpuRendererTest, ZoomStartsJustAboveScaleOnePointZeroZeroOne) {
    // Alternating black and white columns; zooming towards the right edge shifts the samples by a
    // third of a pixel at the left, which shows plainly against the sharp columns.
    auto stripes = test::makeBuffer(320, 8, [](int x, int) { return x % 2 ? kWhite : test::kBlack; });
    struct Case {
        double scale;
        bool zoomed;
    };
    for (const Case& c : {Case{1.0, false}, Case{1.001, false}, Case{1.0011, true}}) {
        SCOPED_TRACE(c.scale);
        auto params = test::frameParams(stripes, 320, 8);
        params.keyframe = {c.scale, 320, 4};
        renderOrFail(params);
        const int left = pixelAt(*params.output, 0, 4).g;
        if (c.zoomed)
            EXPECT_GT(left, 40);
        else
            EXPECT_EQ(left, 0);
    }
}

struct WebcamCase {
    const char* name;
    int width;
    int height;
    bool background;
    double scale;
};

// Red, green and blue thirds along the long side, split so that the centred square is green.
media::PixelBufferRef webcamFrame(int width, int height) {
    const int longSide = std::max(width, height);
    const int shortSide = std::min(width, height);
    const int start = (longSide - shortSide) / 2;
    return test::makeBuffer(width, height, [=](int x, int y) {
        const int along = width > height ? x : y;
        return along < start ? kRed : along >= start + shortSide ? kBlue : kGreen;
    });
}

TEST_F(GpuRendererTest, WebcamTakesTheCentredSquareAndIsNeverMagnified) {
    const WebcamCase cases[] = {
        {"landscape", 32, 18, false, 1},
        {"portrait", 18, 32, false, 1},
        {"landscape zoomed", 32, 18, true, 2},
        {"portrait zoomed", 18, 32, true, 2},
        {"landscape zoomed, no background", 32, 18, false, 3},
    };
    for (const WebcamCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto params = test::frameParams(test::solidBuffer(64, 48, kGrey), 64, 48);
        params.hasBackground = c.background;
        params.bgColor = RgbaColor{0.5f, 0.5f, 0.5f, 1};
        params.keyframe = {c.scale, 32, 24};
        params.webcam = webcamFrame(c.width, c.height);
        params.webcamRect = RectF{4, 6, 18, 18}; // bottom-left origin: rows 24 to 41 from the top
        params.webcamDrawRect = params.webcamRect;
        params.webcamCornerRadius = 4;
        renderOrFail(params);
        const auto& out = *params.output;
        for (auto [x, y] : {std::pair{4, 32}, {21, 32}, {12, 24}, {12, 41}, {12, 32}})
            EXPECT_EQ(pixelAt(out, x, y), kGreen) << "inside at " << x << "," << y;
        for (auto [x, y] : {std::pair{3, 32}, {22, 32}, {12, 23}, {12, 42}})
            EXPECT_TRUE(test::near(pixelAt(out, x, y), kGrey, 1)) << "outside at " << x << "," << y;
        EXPECT_TRUE(test::near(pixelAt(out, 4, 24), kGrey, 1)) << "rounded corner";
    }
}

TEST_F(GpuRendererTest, WebcamNeedsItsDrawRect) {
    auto params = test::frameParams(test::solidBuffer(64, 48, kGrey), 64, 48);
    params.webcam = webcamFrame(32, 18);
    params.webcamRect = RectF{4, 6, 18, 18};
    renderOrFail(params);
    EXPECT_EQ(pixelAt(*params.output, 12, 32), kGrey);
}

struct CursorCase {
    const char* name;
    GpuRenderer::RenderParams params;
    int x; // where the hot spot must land, output pixels
    int y;
    int offset; // distance from the hot spot at which the quadrants are sampled
};

TEST_F(GpuRendererTest, CursorHotSpotLandsOnTheSampledPosition) {
    auto source = test::solidBuffer(32, 24, kGrey);
    std::vector<CursorCase> cases;
    {
        auto p = test::frameParams(source, 64, 48); // plain: source pixels are output pixels
        p.cursorX = 20;
        p.cursorY = 30;
        p.cursorScale = 2; // 8 px wide, 4 px per quadrant
        cases.push_back({"plain", p, 20, 30, 3});
    }
    {
        auto p = test::frameParams(source, 64, 48);
        p.hasBackground = true;
        p.insetX = 8;
        p.insetY = 6;
        p.insetW = 48;
        p.insetH = 36; // 1.5 output pixels per source pixel
        p.cursorX = 16;
        p.cursorY = 12;
        p.cursorScale = 2; // 12 px wide
        cases.push_back({"in scene", p, 32, 24, 4});
    }
    {
        auto p = test::frameParams(source, 64, 48);
        p.keyframe = {2, 16, 12}; // a 16 × 12 crop from (8, 6)
        p.cursorX = 16;
        p.cursorY = 12;
        p.cursorScale = 1; // 16 px wide
        cases.push_back({"zoomed", p, 32, 24, 4});
    }
    {
        auto p = test::frameParams(source, 64, 48);
        p.hasBackground = true; // inset is the whole canvas: 2 output pixels per source pixel
        p.keyframe = {2, 8, 6}; // the crop clamps to the top-left quarter
        p.cursorX = 8;
        p.cursorY = 6;
        p.cursorScale = 1; // 8 px in the scene, 16 px after the zoom
        cases.push_back({"zoomed scene", p, 32, 24, 4});
    }
    for (CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        renderOrFail(c.params);
        const auto& out = *c.params.output;
        const int d = c.offset;
        EXPECT_EQ(pixelAt(out, c.x - d, c.y - d), kRed);
        EXPECT_EQ(pixelAt(out, c.x + d - 1, c.y - d), kGreen);
        EXPECT_EQ(pixelAt(out, c.x - d, c.y + d - 1), kBlue);
        EXPECT_EQ(pixelAt(out, c.x + d - 1, c.y + d - 1), kWhite);
        EXPECT_EQ(pixelAt(out, c.x - 3 * d, c.y), kGrey) << "the cursor keeps its size";
    }
}

TEST_F(GpuRendererTest, NoCursorWithoutBothCoordinates) {
    auto params = test::frameParams(test::solidBuffer(64, 48, kGrey), 64, 48);
    params.cursorX = 20;
    params.cursorScale = 2;
    renderOrFail(params);
    EXPECT_EQ(pixelAt(*params.output, 17, 2), kGrey);
    EXPECT_EQ(pixelAt(*params.output, 17, 0), kGrey);
}

TEST_F(GpuRendererTest, CursorIsRetriedUntilItsImageArrives) {
    int calls = 0;
    GpuRenderer::Options options;
    options.cursorImage = [&calls]() -> std::optional<CursorImage> {
        if (++calls == 1) return std::nullopt;
        return test::quadrantCursor();
    };
    auto renderer = GpuRenderer::create(options);
    ASSERT_TRUE(renderer);
    auto params = test::frameParams(test::solidBuffer(64, 48, kGrey), 64, 48);
    params.cursorX = 20;
    params.cursorY = 30;
    params.cursorScale = 2;
    ASSERT_TRUE(renderer->render(params));
    EXPECT_EQ(pixelAt(*params.output, 17, 27), kGrey);
    ASSERT_TRUE(renderer->render(params));
    EXPECT_EQ(pixelAt(*params.output, 17, 27), kRed);
    ASSERT_TRUE(renderer->render(params));
    EXPECT_EQ(calls, 2) << "built once, then kept";
}

TEST_F(GpuRendererTest, RefusesFramesItCannotTakeInOrWriteOut) {
    auto params = test::frameParams(test::solidBuffer(8, 8, kGrey), 8, 8);
    auto noSource = params;
    noSource.source.reset();
    EXPECT_FALSE(renderer_->render(noSource));
    auto noOutput = params;
    noOutput.output.reset();
    EXPECT_FALSE(renderer_->render(noOutput));
    EXPECT_TRUE(renderer_->render(params));
}

TEST_F(GpuRendererTest, RendersFromWhicheverThreadAsks) {
    auto params = test::frameParams(test::solidBuffer(16, 16, kGreen), 16, 16);
    renderOrFail(params);
    bool rendered = false;
    auto other = test::frameParams(test::solidBuffer(16, 16, kBlue), 16, 16);
    std::thread([&] { rendered = renderer_->render(other); }).join();
    EXPECT_TRUE(rendered);
    EXPECT_EQ(pixelAt(*other.output, 8, 8), kBlue);
    renderOrFail(params);
    EXPECT_EQ(pixelAt(*params.output, 8, 8), kGreen);
}

TEST(GpuRendererCreation, FailsWhenAShaderDoesNotCompileOrIsMissing) {
    for (const char* name :
         {"vertex_passthrough", "fragment_solid_color", "fragment_texture", "fragment_rounded_rect",
          "fragment_rounded_rect_cropped", "fragment_zoom_sample"}) {
        SCOPED_TRACE(name);
        GpuRenderer::Options broken;
        broken.shaders = ShaderLibrary::builtIn();
        broken.shaders->functions[name] = "#version 300 es\nvoid main() { undefined_call(); }\n";
        EXPECT_FALSE(GpuRenderer::create(broken));

        GpuRenderer::Options missing;
        missing.shaders = ShaderLibrary::builtIn();
        missing.shaders->functions.erase(name);
        EXPECT_FALSE(GpuRenderer::create(missing));
    }
    EXPECT_TRUE(GpuRenderer::create());
}

} // namespace
} // namespace tamrix
