#pragma once

#include "model/ClickEvent.h"
#include "render/ZoomKeyframe.h"

#include <optional>
#include <vector>

namespace tamrix {

// The zoom camera of one composition: built once from the clicks (points already in source pixels,
// times in source seconds) and never changed, so it may be read from any thread.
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
    const std::vector<ClickEvent>& intermediates(std::size_t index) const { return intermediates_[index]; }

  private:
    static bool isIntermediate(const ClickEvent& leader, const ClickEvent& candidate);
    std::optional<ZoomKeyframe> panCenter(std::size_t index, double time, double scale) const;
    ZoomKeyframe clamped(double x, double y, double scale) const;
    std::optional<double> scaleAt(std::size_t index, double time) const;

    std::vector<ClickEvent> clicks_;
    Size videoSize_;
    std::vector<std::vector<ClickEvent>> intermediates_; // parallel to clicks_
};

} // namespace tamrix
