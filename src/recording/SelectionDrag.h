#pragma once

#include "model/CodableRect.h"
#include "platform/desktop/Rect.h"

#include <optional>
#include <string>

namespace tamrix {

// Where the size label of a selection goes, in view points (top-left origin, y down).
struct SelectionLabelLayout {
    desktop::Rect background;
    // Top-left corner of the text's box.
    desktop::Point text;

    friend bool operator==(const SelectionLabelLayout&, const SelectionLabelLayout&) = default;
};

// The drag of the area overlay, in view points of one display (top-left origin, y down): the
// rectangle follows the pointer from wherever the drag started; a release over a large enough
// rectangle finishes it.
class SelectionDrag {
  public:
    // Rectangles of this size or less in either direction are taken as a stray click.
    static constexpr double kMinimumSide = 10.0;

    void press(desktop::Point p);
    void move(desktop::Point p);
    // The chosen rectangle with its size rounded down to even points (the origin is kept as it is), or
    // none when it was too small, in which case the drag starts over.
    std::optional<CodableRect> release();

    bool isDragging() const { return isDragging_; }
    bool hasOrigin() const { return origin_.has_value(); }
    const desktop::Rect& currentRect() const { return currentRect_; }

    // "320 x 200": the sides truncated to whole points.
    static std::string sizeLabel(const desktop::Rect& rect);
    // Centred on the rectangle, 8 points above its top edge, even when that is off the display.
    static SelectionLabelLayout labelLayout(const desktop::Rect& rect, double textWidth, double textHeight);

  private:
    std::optional<desktop::Point> origin_;
    desktop::Rect currentRect_;
    bool isDragging_ = false;
};

} // namespace tamrix
