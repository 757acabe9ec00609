#pragma once

#include "model/CanvasAspectRatio.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace tamrix {

// The small picture of a canvas ratio in the sidebar: the "fit" symbol for the source's own
// ratio, else a rounded outline of the ratio's shape. It takes the colour it is given.
QSizeF canvasAspectRatioIconSize(CanvasAspectRatio ratio);
// Draws the icon centred in `area`.
void paintCanvasAspectRatioIcon(QPainter& painter, CanvasAspectRatio ratio, const QRectF& area,
                                const QColor& colour);

} // namespace tamrix
