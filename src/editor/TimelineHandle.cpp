#include "editor/TimelineHandle.h"

#include <QPainter>

namespace tamrix {

void paintTimelineHandle(QPainter& painter, const QRectF& rect, const QColor& color) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, 2, 2);
    // Three 4 × 1 lines, 2 apart, centred.
    const QSizeF line(4, 1);
    const double spacing = 2;
    const double top = rect.center().y() - (3 * line.height() + 2 * spacing) / 2;
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.6f));
    for (int i = 0; i < 3; ++i) {
        const QRectF grip(QPointF(rect.center().x() - line.width() / 2, top + i * (line.height() + spacing)),
                          line);
        painter.drawRoundedRect(grip, 0.5, 0.5);
    }
    painter.restore();
}

} // namespace tamrix
