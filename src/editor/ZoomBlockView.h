#pragma once

#include <QString>

class QPainter;

namespace tamrix {

// How the zoom bar draws one zoom: a rounded block with a grip handle on either edge and, where
// there is room, its zoom level.
struct ZoomBlockView {
    double blockWidth = 0;
    // The block's leading edge on the track.
    double blockOffset = 0;
    double handleWidth = 10;
    bool isSelected = false;
    QString label;
    // Only where the block has room for it beside the handles.
    bool showsLabel = false;

    // Paints the block over the full `height`, in track coordinates.
    void paint(QPainter& painter, double height) const;
};

} // namespace tamrix
