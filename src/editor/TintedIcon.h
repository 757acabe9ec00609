#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace tamrix {

// The icon at `size` (logical pixels) in one colour, keeping its alpha, the way a symbol takes
// the colour of its text. A null icon gives a transparent pixmap.
QPixmap tintedIcon(const QIcon& icon, QSize size, qreal devicePixelRatio, const QColor& colour);

} // namespace tamrix
