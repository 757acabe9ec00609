#include "editor/TintedIcon.h"

#include <QPainter>

namespace tamrix {

QPixmap tintedIcon(const QIcon& icon, QSize size, qreal devicePixelRatio, const QColor& colour) {
    const QSize device = size * devicePixelRatio;
    QPixmap tinted(device);
    tinted.fill(Qt::transparent);
    if (icon.isNull() || device.isEmpty()) return tinted;
    {
        QPainter painter(&tinted);
        painter.drawPixmap(QRect(QPoint(0, 0), device), icon.pixmap(size, devicePixelRatio));
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRect(QPoint(0, 0), device), colour);
    }
    tinted.setDevicePixelRatio(devicePixelRatio);
    return tinted;
}

} // namespace tamrix
