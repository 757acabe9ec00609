#include "model/ZoomEffectEdits.h"

#include <algorithm>
#include <cmath>

namespace tamrix {

ClickEvent makeCentredZoom(double time, double videoWidth, double videoHeight, double displayScale) {
    const double scale = std::isfinite(displayScale) && displayScale > 0 ? displayScale : 1.0;
    ClickEvent click;
    click.x = videoWidth * 0.5 / scale;
    click.y = videoHeight * 0.5 / scale;
    click.timestamp = time;
    click.isRightClick = false;
    click.startOffset = 1.5;
    click.endOffset = 1.5;
    click.zoomLevel = 1.5;
    return click;
}

bool removeZoom(std::vector<ClickEvent>& clicks, const Uuid& id) {
    return std::erase_if(clicks, [&](const ClickEvent& click) { return click.id == id; }) > 0;
}

bool setZoomLevel(std::vector<ClickEvent>& clicks, const Uuid& id, double level) {
    const auto found =
        std::find_if(clicks.begin(), clicks.end(), [&](const ClickEvent& click) { return click.id == id; });
    if (found == clicks.end() || found->zoomLevel == level) return false;
    found->zoomLevel = level;
    return true;
}

} // namespace tamrix
