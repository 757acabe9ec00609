#include "model/ZoomOperations.h"

#include "model/ClickNormalization.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tamrix {
namespace {

std::optional<std::size_t> indexOf(const std::vector<ClickEvent>& clicks, const Uuid& id) {
    const auto found =
        std::find_if(clicks.begin(), clicks.end(), [&](const ClickEvent& c) { return c.id == id; });
    if (found == clicks.end()) return std::nullopt;
    return std::size_t(found - clicks.begin());
}

// A travel the widget could not measure (no track width) moves nothing.
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

ClickEvent makeZoom(double time, double videoWidth, double videoHeight, double displayScaleFactor) {
    const double scale =
        displayScaleFactor > 0.0 && std::isfinite(displayScaleFactor) ? displayScaleFactor : 1.0;
    ClickEvent zoom;
    zoom.x = videoWidth * 0.5 / scale;
    zoom.y = videoHeight * 0.5 / scale;
    zoom.timestamp = time;
    zoom.isRightClick = false;
    zoom.startOffset = 1.5;
    zoom.endOffset = 1.5;
    zoom.zoomLevel = 1.5;
    return zoom;
}

void addZoom(std::vector<ClickEvent>& clicks, ClickEvent zoom, double duration) {
    clicks.push_back(std::move(zoom));
    normalizeClickEvents(clicks, duration);
}

bool deleteZoom(std::vector<ClickEvent>& clicks, const Uuid& id) {
    return std::erase_if(clicks, [&](const ClickEvent& c) { return c.id == id; }) > 0;
}

bool deleteZoomWithFoldedClicks(std::vector<ClickEvent>& clicks, const Uuid& id) {
    const auto index = indexOf(clicks, id);
    if (!index) return false;
    // Read before anything is removed.
    const double timestamp = clicks[*index].timestamp;
    const double end = timestamp + clicks[*index].endOffset;
    std::erase_if(clicks, [&](const ClickEvent& c) {
        return c.id == id || (timestamp < c.timestamp && c.timestamp <= end && isCollapsedClick(c));
    });
    return true;
}

bool setZoomLevel(std::vector<ClickEvent>& clicks, const Uuid& id, double zoomLevel) {
    const auto index = indexOf(clicks, id);
    if (!index || clicks[*index].zoomLevel == zoomLevel) return false;
    clicks[*index].zoomLevel = zoomLevel;
    return true;
}

double previousZoomEnd(const std::vector<ClickEvent>& clicks, std::size_t index) {
    for (std::size_t i = std::min(index, clicks.size()); i-- > 0;)
        if (!isCollapsedClick(clicks[i])) return clicks[i].timestamp + clicks[i].endOffset;
    return 0.0;
}

double nextZoomStart(const std::vector<ClickEvent>& clicks, std::size_t index, double duration) {
    for (std::size_t i = index + 1; i < clicks.size(); ++i)
        if (!isCollapsedClick(clicks[i])) return clicks[i].timestamp - clicks[i].startOffset;
    return duration;
}

std::optional<ZoomDragStart> beginZoomDrag(std::optional<ZoomDragStart>& dragStart, const ClickEvent& click) {
    if (!dragStart) dragStart = ZoomDragStart{click.id, click.timestamp, click.startOffset, click.endOffset};
    if (dragStart->clickID != click.id) return std::nullopt;
    return dragStart;
}

bool resizeZoomStart(std::vector<ClickEvent>& clicks, const ZoomDragStart& start, double delta) {
    const auto k = indexOf(clicks, start.clickID);
    if (!k) return false;
    double offset = std::max(start.startOffset - finiteOrZero(delta), minimumDraggedZoomOffset);
    offset = std::min(offset, start.timestamp);
    offset = std::min(offset, start.timestamp - previousZoomEnd(clicks, *k));
    clicks[*k].startOffset = std::max(offset, 0.0);
    return true;
}

bool resizeZoomEnd(std::vector<ClickEvent>& clicks, const ZoomDragStart& start, double delta,
                   double duration) {
    const auto k = indexOf(clicks, start.clickID);
    if (!k) return false;
    double offset = std::max(start.endOffset + finiteOrZero(delta), minimumDraggedZoomOffset);
    offset = std::min(offset, duration - start.timestamp);
    offset = std::min(offset, nextZoomStart(clicks, *k, duration) - start.timestamp);
    clicks[*k].endOffset = std::max(offset, 0.0);
    return true;
}

bool moveZoom(std::vector<ClickEvent>& clicks, const ZoomDragStart& start, double delta, double duration) {
    const auto k = indexOf(clicks, start.clickID);
    if (!k) return false;
    double t = start.timestamp + finiteOrZero(delta);
    t = std::min(t, duration - start.endOffset);
    t = std::max(t, start.startOffset);
    t = std::max(t, start.startOffset + previousZoomEnd(clicks, *k));
    t = std::min(t, nextZoomStart(clicks, *k, duration) - start.endOffset);
    clicks[*k].timestamp = std::max(t, 0.0);
    return true;
}

} // namespace tamrix
