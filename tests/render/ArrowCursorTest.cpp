#include "render/ArrowCursor.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(ArrowCursor, BundledArrowHasItsTipAtTheHotSpot) {
    const CursorImage arrow = bundledArrowCursor();
    ASSERT_FALSE(arrow.image.isNull());
    EXPECT_EQ(arrow.image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_DOUBLE_EQ(arrow.width, 16);
    EXPECT_DOUBLE_EQ(arrow.height, 23);
    EXPECT_DOUBLE_EQ(arrow.hotSpotX, 2);
    EXPECT_DOUBLE_EQ(arrow.hotSpotY, 2);
    // Two pixels per point: just inside the tip is the dark body, up-left of it the rim or nothing.
    const double pixelsPerPoint = arrow.image.width() / arrow.width;
    const int tipX = static_cast<int>(arrow.hotSpotX * pixelsPerPoint);
    const int tipY = static_cast<int>(arrow.hotSpotY * pixelsPerPoint);
    const QRgb body = arrow.image.pixel(tipX + 1, tipY + 4);
    EXPECT_GT(qAlpha(body), 200);
    EXPECT_LT(qGray(body), 60);
    EXPECT_EQ(qAlpha(arrow.image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(arrow.image.pixel(arrow.image.width() - 1, 0)), 0);
}

// Theme or bundled, whatever this machine has: a picture with its hot spot on it.
TEST(ArrowCursor, DesktopArrowIsAlwaysThere) {
    const CursorImage arrow = arrowCursor();
    ASSERT_FALSE(arrow.image.isNull());
    EXPECT_GT(arrow.width, 0);
    EXPECT_GT(arrow.height, 0);
    EXPECT_GE(arrow.hotSpotX, 0);
    EXPECT_LT(arrow.hotSpotX, arrow.width);
    EXPECT_GE(arrow.hotSpotY, 0);
    EXPECT_LT(arrow.hotSpotY, arrow.height);
    if (const auto theme = themeArrowCursor()) {
        EXPECT_EQ(theme->image.width(), static_cast<int>(theme->width)) << "one point per theme pixel";
    }
}

} // namespace
} // namespace tamrix
