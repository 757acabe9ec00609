#pragma once

#include <QImage>

namespace tamrix {

// A cursor picture with its hot spot. The size and the hot spot are in points, the unit the
// cursor scale multiplies; `image` may hold more pixels than points.
struct CursorImage {
    QImage image; // premultiplied ARGB32
    double width = 0;
    double height = 0;
    double hotSpotX = 0;
    double hotSpotY = 0;
};

} // namespace tamrix
