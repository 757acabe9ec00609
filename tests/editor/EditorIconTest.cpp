#include "editor/EditorIcon.h"

#include "WidgetShot.h"
#include "editor/EditorTheme.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <set>

namespace tamrix {
namespace {

struct Coverage {
    int inked = 0; // pixels more than half opaque
    int maxAlpha = 0;
    bool onlyColor = true; // every visible pixel has the expected colour
};

Coverage coverage(const QIcon& icon, int side, QIcon::Mode mode, QColor color) {
    const QImage image =
        icon.pixmap(QSize(side, side), mode).toImage().convertToFormat(QImage::Format_ARGB32);
    Coverage c;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            c.maxAlpha = std::max(c.maxAlpha, pixel.alpha());
            if (pixel.alpha() > 128) {
                ++c.inked;
                if (std::abs(pixel.red() - color.red()) > 8 || std::abs(pixel.green() - color.green()) > 8 ||
                    std::abs(pixel.blue() - color.blue()) > 8)
                    c.onlyColor = false;
            }
        }
    return c;
}

// One picture of every glyph at the sizes the editor shows them, on the editor's bar colour.
void keepGrid() {
    const auto& names = editorIconSymbols();
    const int sizes[] = {14, 17, 24, 48};
    const int row = 56;
    QImage grid(560, row * int(names.size()), QImage::Format_ARGB32);
    grid.fill(EditorTheme::barBackground());
    QPainter painter(&grid);
    painter.setPen(EditorTheme::secondary());
    painter.setFont(EditorTheme::font(EditorTheme::TextStyle::caption));
    for (int i = 0; i < int(names.size()); ++i) {
        const int top = i * row;
        int x = 8;
        for (int side : sizes) {
            drawnEditorIcon(names[i]).paint(&painter, QRect(x, top + (row - side) / 2, side, side));
            x += side + 16;
        }
        editorIcon(names[i], EditorTheme::secondary()).paint(&painter, QRect(x, top + 16, 24, 24));
        editorIcon(names[i], EditorTheme::danger()).paint(&painter, QRect(x + 40, top + 16, 24, 24));
        drawnEditorIcon(names[i]).paint(&painter, QRect(x + 80, top + 16, 24, 24), Qt::AlignCenter,
                                        QIcon::Disabled);
        painter.drawText(QRect(x + 120, top, 300, row), Qt::AlignVCenter, QString::fromLatin1(names[i]));
    }
    painter.end();
    test::keepImage(grid, "icons");
}

TEST(EditorIconTest, EverySymbolOfTheEditorHasADistinctWhiteGlyphOnTransparent) {
    const std::vector<std::string_view> used = {"play.fill",
                                                "pause.fill",
                                                "backward.fill",
                                                "forward.fill",
                                                "scissors",
                                                "trash",
                                                "plus",
                                                "plus.circle",
                                                "plus.magnifyingglass",
                                                "video.fill",
                                                "cursorarrow",
                                                "timeline.selection",
                                                "aspectratio",
                                                "rectangle.inset.filled",
                                                "arrow.up.left",
                                                "arrow.up.right",
                                                "arrow.down.left",
                                                "arrow.down.right",
                                                "arrow.up.left.and.arrow.down.right"};
    EXPECT_EQ(std::set(used.begin(), used.end()),
              std::set(editorIconSymbols().begin(), editorIconSymbols().end()));
    std::set<QByteArray> pictures;
    for (std::string_view name : used) {
        SCOPED_TRACE(std::string(name));
        EXPECT_FALSE(editorIcon(name).isNull());
        const QIcon drawn = drawnEditorIcon(name);
        ASSERT_FALSE(drawn.isNull());
        const Coverage normal = coverage(drawn, 24, QIcon::Normal, Qt::white);
        EXPECT_TRUE(normal.onlyColor);
        // Something is drawn, and it is a glyph, not a filled box.
        EXPECT_GT(normal.inked, 24 * 24 / 20);
        EXPECT_LT(normal.inked, 24 * 24 * 6 / 10);
        EXPECT_LT(coverage(drawn, 24, QIcon::Disabled, Qt::white).maxAlpha, 128);
        const QImage image = drawn.pixmap(QSize(24, 24)).toImage();
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(pictures.size(), used.size());
    keepGrid();
}

TEST(EditorIconTest, UnknownNamesGiveNoIconAndTintingKeepsTheShape) {
    EXPECT_TRUE(editorIcon("no.such.symbol").isNull());
    EXPECT_TRUE(drawnEditorIcon("no.such.symbol").isNull());
    EXPECT_TRUE(editorIcon("no.such.symbol", Qt::red).isNull());
    const QColor danger = EditorTheme::danger();
    const Coverage tinted = coverage(editorIcon("trash", danger), 32, QIcon::Normal, danger);
    EXPECT_TRUE(tinted.onlyColor);
    EXPECT_GT(tinted.inked, 32 * 32 / 20);
    // A HiDPI pixmap is drawn at its device size, not scaled up.
    const QPixmap sharp = drawnEditorIcon("play.fill").pixmap(QSize(20, 20), 2.0);
    EXPECT_EQ(sharp.size(), QSize(40, 40));
}

} // namespace
} // namespace tamrix
