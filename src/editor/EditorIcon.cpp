#include "editor/EditorIcon.h"

#include "editor/EditorTheme.h"
#include "editor/TintedIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <functional>
#include <initializer_list>

namespace tamrix {

namespace {

// Each glyph draws in a 24 × 24 box with the painter's pen and brush already in its colour.
using Glyph = void (*)(QPainter&);

constexpr double lineWidth = 2.0;

void stroke(QPainter& p, double width = lineWidth) {
    QPen pen = p.pen();
    pen.setWidthF(width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

// A filled shape whose corners are softened by a round-joined outline of the same colour.
void fillRounded(QPainter& p, const QPolygonF& shape, double rounding = 1.6) {
    QPen pen = p.pen();
    pen.setWidthF(rounding);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(pen.color());
    p.drawPolygon(shape);
}

void polyline(QPainter& p, std::initializer_list<QPointF> points) {
    p.drawPolyline(QPolygonF(QList<QPointF>(points)));
}

void playFill(QPainter& p) {
    fillRounded(p, QPolygonF({{7.5, 4.8}, {7.5, 19.2}, {19.5, 12}}), 2.0);
}

void pauseFill(QPainter& p) {
    const QColor color = p.pen().color();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(6, 4.5, 4.2, 15), 1.3, 1.3);
    p.drawRoundedRect(QRectF(13.8, 4.5, 4.2, 15), 1.3, 1.3);
}

void backwardFill(QPainter& p) {
    fillRounded(p, QPolygonF({{11.6, 6.5}, {11.6, 17.5}, {2.6, 12}}));
    fillRounded(p, QPolygonF({{21.4, 6.5}, {21.4, 17.5}, {12.4, 12}}));
}

void forwardFill(QPainter& p) {
    fillRounded(p, QPolygonF({{2.6, 6.5}, {2.6, 17.5}, {11.6, 12}}));
    fillRounded(p, QPolygonF({{12.4, 6.5}, {12.4, 17.5}, {21.4, 12}}));
}

void scissors(QPainter& p) {
    stroke(p, 1.8);
    p.drawEllipse(QPointF(6.3, 6.8), 3.0, 3.0);
    p.drawEllipse(QPointF(6.3, 17.2), 3.0, 3.0);
    p.drawLine(QPointF(8.8, 8.6), QPointF(20.5, 17.4));
    p.drawLine(QPointF(8.8, 15.4), QPointF(20.5, 6.6));
}

void trash(QPainter& p) {
    stroke(p, 1.8);
    p.drawLine(QPointF(3.8, 6.3), QPointF(20.2, 6.3));
    polyline(p, {{9.2, 6.3}, {9.2, 3.8}, {14.8, 3.8}, {14.8, 6.3}});
    QPainterPath can;
    can.moveTo(5.8, 6.3);
    can.lineTo(6.9, 19.0);
    can.quadTo(7.1, 20.5, 8.6, 20.5);
    can.lineTo(15.4, 20.5);
    can.quadTo(16.9, 20.5, 17.1, 19.0);
    can.lineTo(18.2, 6.3);
    p.drawPath(can);
    stroke(p, 1.5);
    p.drawLine(QPointF(10.1, 10), QPointF(10.3, 17));
    p.drawLine(QPointF(13.9, 10), QPointF(13.7, 17));
}

void plusLines(QPainter& p, QPointF centre, double half) {
    p.drawLine(centre - QPointF(0, half), centre + QPointF(0, half));
    p.drawLine(centre - QPointF(half, 0), centre + QPointF(half, 0));
}

void plus(QPainter& p) {
    stroke(p, 2.2);
    plusLines(p, {12, 12}, 7.5);
}

void plusCircle(QPainter& p) {
    stroke(p, 1.8);
    p.drawEllipse(QPointF(12, 12), 9.2, 9.2);
    plusLines(p, {12, 12}, 4.6);
}

void plusMagnifyingGlass(QPainter& p) {
    stroke(p, 1.9);
    p.drawEllipse(QPointF(10, 10), 6.8, 6.8);
    plusLines(p, {10, 10}, 3.4);
    stroke(p, 2.8);
    p.drawLine(QPointF(15.2, 15.2), QPointF(20.6, 20.6));
}

void videoFill(QPainter& p) {
    const QColor color = p.pen().color();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(2, 6.2, 13.6, 11.6), 2.8, 2.8);
    p.setPen(color);
    fillRounded(p, QPolygonF({{17.2, 10.4}, {21.6, 7.6}, {21.6, 16.4}, {17.2, 13.6}}), 1.4);
}

void cursorArrow(QPainter& p) {
    stroke(p, 1.6);
    p.drawPolygon(
        QPolygonF({{6.5, 3}, {6.5, 19}, {10.3, 15.4}, {13, 21}, {15.4, 19.9}, {12.8, 14.4}, {18, 14.4}}));
}

void timelineSelection(QPainter& p) {
    const QColor color = p.pen().color();
    stroke(p, 1.8);
    p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(7.5, 8.5, 9, 7), 1.5, 1.5);
    p.setPen(color);
    stroke(p, 2.0);
    p.drawLine(QPointF(7, 4.5), QPointF(7, 19.5));
    p.drawLine(QPointF(17, 4.5), QPointF(17, 19.5));
}

void aspectRatio(QPainter& p) {
    stroke(p, 1.8);
    p.drawRoundedRect(QRectF(2.5, 5, 19, 14), 3, 3);
    polyline(p, {{6.3, 11.2}, {6.3, 8.6}, {9.3, 8.6}});
    polyline(p, {{17.7, 12.8}, {17.7, 15.4}, {14.7, 15.4}});
}

void rectangleInsetFilled(QPainter& p) {
    const QColor color = p.pen().color();
    stroke(p, 1.8);
    p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(6, 8, 12, 8), 1.5, 1.5);
}

// An arrow from the lower right to the upper left; the other corners turn it.
void arrowToCorner(QPainter& p, double quarterTurns) {
    p.translate(12, 12);
    p.rotate(90 * quarterTurns);
    p.translate(-12, -12);
    stroke(p, 2.1);
    p.drawLine(QPointF(18, 18), QPointF(6, 6));
    polyline(p, {{6, 14}, {6, 6}, {14, 6}});
}

void arrowUpLeft(QPainter& p) {
    arrowToCorner(p, 0);
}
void arrowUpRight(QPainter& p) {
    arrowToCorner(p, 1);
}
void arrowDownRight(QPainter& p) {
    arrowToCorner(p, 2);
}
void arrowDownLeft(QPainter& p) {
    arrowToCorner(p, 3);
}

void arrowsOutward(QPainter& p) {
    stroke(p, 2.0);
    p.drawLine(QPointF(10.5, 10.5), QPointF(4.5, 4.5));
    polyline(p, {{4.5, 10.5}, {4.5, 4.5}, {10.5, 4.5}});
    p.drawLine(QPointF(13.5, 13.5), QPointF(19.5, 19.5));
    polyline(p, {{19.5, 13.5}, {19.5, 19.5}, {13.5, 19.5}});
}

struct Symbol {
    std::string_view name;
    // The desktop theme's nearest icon, or none.
    const char* themeName;
    Glyph glyph;
};

const Symbol symbols[] = {
    {"play.fill", "media-playback-start", playFill},
    {"pause.fill", "media-playback-pause", pauseFill},
    {"backward.fill", "media-seek-backward", backwardFill},
    {"forward.fill", "media-seek-forward", forwardFill},
    {"scissors", "edit-cut", scissors},
    {"trash", "edit-delete", trash},
    {"plus", "list-add", plus},
    {"plus.circle", "list-add", plusCircle},
    {"plus.magnifyingglass", "zoom-in", plusMagnifyingGlass},
    {"video.fill", "camera-video", videoFill},
    {"cursorarrow", nullptr, cursorArrow},
    {"timeline.selection", nullptr, timelineSelection},
    {"aspectratio", nullptr, aspectRatio},
    {"rectangle.inset.filled", nullptr, rectangleInsetFilled},
    {"arrow.up.left", nullptr, arrowUpLeft},
    {"arrow.up.right", nullptr, arrowUpRight},
    {"arrow.down.left", nullptr, arrowDownLeft},
    {"arrow.down.right", nullptr, arrowDownRight},
    {"arrow.up.left.and.arrow.down.right", "view-fullscreen", arrowsOutward},
};

const Symbol* findSymbol(std::string_view name) {
    for (const Symbol& symbol : symbols)
        if (symbol.name == name) return &symbol;
    return nullptr;
}

// Paints its picture anew for every size, so that each is sharp.
class PaintedIconEngine : public QIconEngine {
  public:
    using Painter = std::function<void(QPainter&, const QRect&, QIcon::Mode, QIcon::State)>;
    explicit PaintedIconEngine(Painter painter) : painter_(std::move(painter)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->save();
        painter_(*painter, rect, mode, state);
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // `size` is in device pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pixmap(size);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), (QSizeF(size) / scale).toSize()), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new PaintedIconEngine(painter_); }
    bool isNull() override { return false; }

  private:
    Painter painter_;
};

void paintGlyph(QPainter& p, Glyph glyph, const QRectF& rect) {
    const double side = std::min(rect.width(), rect.height());
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
    p.scale(side / 24, side / 24);
    p.setPen(QPen(Qt::white, lineWidth));
    p.setBrush(Qt::NoBrush);
    glyph(p);
}

QIcon glyphIcon(Glyph glyph) {
    return QIcon(
        new PaintedIconEngine([glyph](QPainter& p, const QRect& rect, QIcon::Mode mode, QIcon::State) {
            if (mode != QIcon::Disabled) return paintGlyph(p, glyph, rect);
            // Faded as a whole: strokes that overlap would add up where a translucent pen crosses itself.
            const qreal scale = p.device() ? p.device()->devicePixelRatioF() : 1.0;
            QImage layer((QSizeF(rect.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
            layer.setDevicePixelRatio(scale);
            layer.fill(Qt::transparent);
            {
                QPainter layerPainter(&layer);
                paintGlyph(layerPainter, glyph, QRectF(QPointF(0, 0), QSizeF(rect.size())));
            }
            p.setOpacity(0.35);
            p.drawImage(rect.topLeft(), layer);
        }));
}

} // namespace

QIcon drawnEditorIcon(std::string_view symbolName) {
    const Symbol* symbol = findSymbol(symbolName);
    return symbol ? glyphIcon(symbol->glyph) : QIcon();
}

QIcon editorIcon(std::string_view symbolName) {
    const Symbol* symbol = findSymbol(symbolName);
    if (!symbol) return {};
    if (symbol->themeName) {
        const QString themeName = QString::fromLatin1(symbol->themeName);
        if (QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
    }
    return glyphIcon(symbol->glyph);
}

QIcon editorIcon(std::string_view symbolName, const QColor& color) {
    QIcon base = editorIcon(symbolName);
    if (base.isNull()) return {};
    return QIcon(new PaintedIconEngine(
        [base, color](QPainter& p, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
            const qreal scale = p.device() ? p.device()->devicePixelRatioF() : 1.0;
            QColor shade = color;
            if (mode == QIcon::Disabled) shade.setAlphaF(shade.alphaF() * 0.35f);
            const QSize size = base.actualSize(rect.size(), QIcon::Normal, state);
            p.drawPixmap(QPointF(rect.x() + (rect.width() - size.width()) / 2.0,
                                 rect.y() + (rect.height() - size.height()) / 2.0),
                         tintedIcon(base, size, scale, shade));
        }));
}

const std::vector<std::string_view>& editorIconSymbols() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const Symbol& symbol : symbols)
            all.push_back(symbol.name);
        return all;
    }();
    return names;
}

} // namespace tamrix
