#pragma once

#include "model/Uuid.h"

namespace tamrix {

// One zoom of the editor, recorded from a click or added by hand. The zoom covers the source
// times from timestamp - startOffset to timestamp + endOffset.
struct ClickEvent {
    // Every new click gets its own identity; selections and edits refer to it.
    Uuid id = Uuid::random();
    // Points relative to the capture rectangle.
    double x = 0.0;
    double y = 0.0;
    // Seconds on the recording clock.
    double timestamp = 0.0;
    bool isRightClick = false;
    double startOffset = 1.5;
    double endOffset = 1.5;
    // Magnification; 1 means none.
    double zoomLevel = 1.5;

    friend bool operator==(const ClickEvent&, const ClickEvent&) = default;
};

} // namespace tamrix
