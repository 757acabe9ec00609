#include "render/ShadowImage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tamrix {
namespace {

int alphaAt(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

TEST(ShadowImage, IsTheOpaqueShapeOverABlurredShadowTenPixelsDown) {
    const ShadowCacheKey key{400, 300, 100, 60, 200, 150, 20};
    const auto image = makeShadowImage(key);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(400, 300));
    EXPECT_EQ(image->pixel(200, 135), qRgba(0, 0, 0, 255)) << "inside the shape";
    EXPECT_EQ(qRed(image->pixel(200, 220)) + qGreen(image->pixel(200, 220)) + qBlue(image->pixel(200, 220)),
              0)
        << "black";

    // Under a long straight edge the profile is a Gaussian edge of sigma 15 at half alpha:
    // a quarter at the moved edge, 0.079 one sigma further down, and so on. (The shape itself
    // ends 10 px above the moved edge.)
    const int movedEdge = 60 + 150 + 10;
    const struct {
        int y;
        double expected;
    } profile[] = {{movedEdge - 8, 0.5 * 0.7031},
                   {movedEdge, 0.25},
                   {movedEdge + 15, 0.5 * 0.1587},
                   {movedEdge + 30, 0.5 * 0.0228}};
    for (const auto& point : profile)
        EXPECT_NEAR(alphaAt(*image, 200, point.y) / 255.0, point.expected, 0.02) << "y " << point.y;

    // Above the shape the shadow has moved away: less there than the same distance below.
    EXPECT_LT(alphaAt(*image, 200, 60 - 10) + 40, alphaAt(*image, 200, 60 + 150 + 10));
    EXPECT_EQ(alphaAt(*image, 2, 2), 0);
    EXPECT_EQ(alphaAt(*image, 397, 297), 0);
}

TEST(ShadowImage, HandlesEdgesAndOversizedRadii) {
    EXPECT_FALSE(makeShadowImage({0, 100, 0, 0, 0, 0, 0}));
    // A radius beyond half the side rounds the ends fully instead of failing.
    const auto pill = makeShadowImage({120, 80, 10, 20, 100, 40, 500});
    ASSERT_TRUE(pill);
    EXPECT_EQ(alphaAt(*pill, 60, 40), 255);
    EXPECT_LT(alphaAt(*pill, 11, 21), 200) << "the corner is rounded off";
    // Keys no layout makes any more (an inset from padding 1e300 used to be one) stay defined.
    const float inf = std::numeric_limits<float>::infinity();
    for (const ShadowCacheKey& odd : {ShadowCacheKey{64, 48, inf, inf, -inf, -inf, 32},
                                      ShadowCacheKey{64, 48, -3e38f, -3e38f, 3e38f, 3e38f, 3e38f},
                                      ShadowCacheKey{64, 48, std::nanf(""), 0, 10, 10, 0}}) {
        const auto image = makeShadowImage(odd);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), QSize(64, 48));
    }
    // A shape touching the canvas edges is cut there.
    const auto full = makeShadowImage({64, 48, 0, 0, 64, 48, 0});
    ASSERT_TRUE(full);
    EXPECT_EQ(alphaAt(*full, 0, 0), 255);
    EXPECT_EQ(alphaAt(*full, 63, 47), 255);
}

} // namespace
} // namespace tamrix
