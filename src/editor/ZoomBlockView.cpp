#include "editor/ZoomBlockView.h"

#include "editor/EditorTheme.h"
#include "editor/TimelineHandle.h"

#include <QPainter>

namespace tamrix {

void ZoomBlockView::paint(QPainter& painter, double height) const {
    const QColor zoom = EditorTheme::zoom();
    const QRectF rect(blockOffset, 0, blockWidth, height);
    painter.save();
    QColor fill = zoom;
    fill.setAlphaF(isSelected ? 0.5f : 0.35f);
    const double line = isSelected ? 2.5 : 1.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, 4, 4);
    // Stroked inside the border.
    painter.setPen(QPen(zoom, line));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(line / 2, line / 2, -line / 2, -line / 2), 4 - line / 2,
                            4 - line / 2);
    if (showsLabel) {
        QFont font = EditorTheme::font(EditorTheme::TextStyle::body, true);
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.7f));
        painter.drawText(rect, Qt::AlignCenter, label);
    }
    paintTimelineHandle(painter, QRectF(rect.left(), 0, handleWidth, height), zoom);
    paintTimelineHandle(painter, QRectF(rect.right() - handleWidth, 0, handleWidth, height), zoom);
    painter.restore();
}

} // namespace tamrix
