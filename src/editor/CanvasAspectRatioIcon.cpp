#include "editor/CanvasAspectRatioIcon.h"

#include "editor/EditorTheme.h"
#include "editor/TintedIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace tamrix {

namespace {

constexpr double symbolSize = 14;
constexpr double lineWidth = 1.5;

} // namespace

QSizeF canvasAspectRatioIconSize(CanvasAspectRatio ratio) {
    switch (ratio) {
    case CanvasAspectRatio::automatic:
        return {symbolSize, symbolSize};
    case CanvasAspectRatio::ratio16x9:
        return {24, 13.5};
    case CanvasAspectRatio::ratio4x3:
        return {22, 16.5};
    case CanvasAspectRatio::ratio1x1:
        return {18, 18};
    case CanvasAspectRatio::ratio9x16:
        return {13.5, 24};
    }
    return {};
}

void paintCanvasAspectRatioIcon(QPainter& painter, CanvasAspectRatio ratio, const QRectF& area,
                                const QColor& colour) {
    const QSizeF size = canvasAspectRatioIconSize(ratio);
    QRectF frame(QPointF(0, 0), size);
    frame.moveCenter(area.center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (ratio == CanvasAspectRatio::automatic) {
        const QRect target = frame.toAlignedRect();
        painter.drawPixmap(target, tintedIcon(editorIcon("arrow.up.left.and.arrow.down.right"), target.size(),
                                              painter.device()->devicePixelRatioF(), colour));
    } else {
        // The stroke lies wholly inside the frame.
        const double inset = lineWidth / 2;
        QPainterPath outline;
        outline.addRoundedRect(frame.adjusted(inset, inset, -inset, -inset), 2, 2);
        painter.setPen(QPen(colour, lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
    }
    painter.restore();
}

} // namespace tamrix
