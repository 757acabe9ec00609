#include "editor/ColorSwatch.h"

#include <QPainter>

namespace tamrix {

ColorSwatch::ColorSwatch(BackgroundColor colour, QWidget* parent) : QAbstractButton(parent), colour_(colour) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
}

void ColorSwatch::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(float(colour_.red), float(colour_.green), float(colour_.blue)));
    painter.drawEllipse(circle);
    if (selected_) {
        // Stroked inside the edge.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
}

} // namespace tamrix
