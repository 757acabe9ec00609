#include "editor/TimelinePlayhead.h"

#include <QPainter>
#include <cmath>

namespace tamrix {

TimelinePlayhead::TimelinePlayhead(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TimelinePlayhead::setPosition(std::optional<double> x) {
    if (x && !std::isfinite(*x)) x.reset();
    if (x == x_) return;
    if (x_) update(strip(*x_));
    x_ = x;
    if (x_) update(strip(*x_));
}

void TimelinePlayhead::setLineTop(double top) {
    if (top == lineTop_) return;
    lineTop_ = top;
    update();
}

QRect TimelinePlayhead::strip(double x) const {
    const double half = std::max(gripSize.width(), lineWidth) / 2 + 2;
    return QRectF(x - half, 0, 2 * half, height()).toAlignedRect();
}

void TimelinePlayhead::paintEvent(QPaintEvent*) {
    if (!x_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(*x_ - lineWidth / 2, lineTop_, lineWidth, height() - lineTop_));
    // Centred 2 above the line's top plus half its height: its top edge 2 above the line's.
    const QPointF gripCentre(*x_, lineTop_ + gripSize.height() / 2 - 2);
    painter.drawRoundedRect(
        QRectF(gripCentre - QPointF(gripSize.width() / 2, gripSize.height() / 2), gripSize), 2, 2);
}

} // namespace tamrix
