#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace tamrix {

// The grip the timeline's bars draw on their edge handles: a rounded bar in `color` with three
// short white lines across its middle.
void paintTimelineHandle(QPainter& painter, const QRectF& rect, const QColor& color);

} // namespace tamrix
