#include "editor/TintedIcon.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(TintedIconTest, TakesTheColourAndKeepsTheShape) {
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    {
        QPainter painter(&glyph);
        painter.fillRect(0, 0, 8, 16, QColor(200, 30, 30, 255));
        painter.fillRect(8, 0, 8, 16, QColor(20, 20, 20, 128));
    }
    const QPixmap tinted = tintedIcon(QIcon(glyph), {16, 16}, 2.0, Qt::white);
    EXPECT_EQ(tinted.size(), QSize(32, 32));
    EXPECT_EQ(tinted.devicePixelRatio(), 2.0);
    const QImage image = tinted.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.pixelColor(4, 10), QColor(255, 255, 255, 255));
    const QColor half = image.pixelColor(28, 10);
    EXPECT_NEAR(half.alpha(), 128, 2);
    EXPECT_EQ(half.red(), 255);

    const QImage none = tintedIcon(QIcon(), {14, 14}, 1.0, Qt::white).toImage();
    EXPECT_EQ(none.size(), QSize(14, 14));
    EXPECT_EQ(none.pixelColor(7, 7).alpha(), 0);
}

} // namespace
} // namespace tamrix
