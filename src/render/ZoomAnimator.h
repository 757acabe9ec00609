#pragma once

#include "model/ClickEvent.h"
#include "render/ClickOrderIndex.h"
#include "render/ZoomKeyframe.h"

#include <optional>
#include <vector>

namespace tamrix {

// The zoom camera of one composition: built once from the clicks (points already in source pixels,
// times in source seconds) and never changed, so it may be read from any thread.
//
// The intermediate clicks of a click C are the other clicks D (by id) with C.timestamp <
// D.timestamp <= C.timestamp + C.endOffset, in list order. They are not listed per click, which
// would take time and memory quadratic in the clicks when many fall close together; each click
// keeps the span of time positions that holds them, and the pan path is found in that span.
class ZoomAnimator {
  public:
    struct Size {
        double width = 0;
        double height = 0;
    };

    ZoomAnimator(std::vector<ClickEvent> clicks, Size videoSize);

    ZoomKeyframe keyframe(double time) const;

    const std::vector<ClickEvent>& clicks() const { return clicks_; }
    Size videoSize() const { return videoSize_; }
    // Intermediate clicks of the click at `index`, in list order; empty when it has none.
    std::vector<ClickEvent> intermediates(std::size_t index) const;

  private:
    // What a click's zoom needs at every keyframe, worked out once.
    struct Zoom {
        std::size_t begin = 0, end = 0; // time positions of the candidates for intermediates
        ClickOrderIndex::Index lastIntermediate = ClickOrderIndex::none; // in list order
        double lead = 0, zoomIn = 0, hold = 0, zoomOut = 0;
    };

    std::optional<ZoomKeyframe> panCenter(std::size_t index, double time, double scale) const;
    ZoomKeyframe clamped(double x, double y, double scale) const;
    std::optional<double> scaleAt(std::size_t index, double time) const;

    std::vector<ClickEvent> clicks_;
    Size videoSize_;
    ClickOrderIndex order_;
    std::vector<Zoom> zooms_; // parallel to clicks_
    // Where each click's zoom is active, kept apart from the rest so that a keyframe skips the
    // many inactive clicks reading little memory: from `start`, for `length` seconds.
    struct Window {
        double start = 0, length = 0;
    };
    std::vector<Window> windows_; // parallel to clicks_
};

} // namespace tamrix
