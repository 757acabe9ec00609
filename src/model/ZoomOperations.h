#pragma once

#include "model/ClickEvent.h"
#include "model/Uuid.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tamrix {

// The edits of the zoom list (AppState's editable clicks), on a plain list. Times are source
// seconds; `duration` is the recording's length. Collapsed clicks have no zoom of their own and
// never limit a neighbour.

// The shortest span a drag leaves on either side of a zoom's click, unless a neighbour is closer.
inline constexpr double minimumDraggedZoomOffset = 0.1;

// The zoom "Add Zoom" makes at `time`: centred on a video of width × height pixels recorded at
// `displayScaleFactor` pixels per point (a factor that is not positive counts as 1), 1.5 s on
// each side, at 1.5×.
ClickEvent makeZoom(double time, double videoWidth, double videoHeight, double displayScaleFactor);

// Appends the zoom and normalises the list for a recording of `duration` seconds.
void addZoom(std::vector<ClickEvent>& clicks, ClickEvent zoom, double duration);

// Removes every click with `id`; the clicks folded into it stay. Returns whether one went.
bool deleteZoom(std::vector<ClickEvent>& clicks, const Uuid& id);

// Removes the click with `id` and the collapsed clicks folded into its zoom: those after its
// timestamp and no later than its end. The others keep their order. Returns whether any went.
bool deleteZoomWithFoldedClicks(std::vector<ClickEvent>& clicks, const Uuid& id);

// Gives the first click with `id` the zoom level, unchecked. Returns whether the list changed.
bool setZoomLevel(std::vector<ClickEvent>& clicks, const Uuid& id, double zoomLevel);

// The end of the nearest zoom before `index`, or 0 when there is none.
double previousZoomEnd(const std::vector<ClickEvent>& clicks, std::size_t index);
// The start of the nearest zoom after `index`, or `duration` when there is none.
double nextZoomStart(const std::vector<ClickEvent>& clicks, std::size_t index, double duration);

// A zoom as it was when a drag on it began; the drag's travel is applied to these values.
struct ZoomDragStart {
    Uuid clickID;
    double timestamp = 0.0;
    double startOffset = 0.0;
    double endOffset = 0.0;
};

// Takes the snapshot of `click` when no drag is in progress. Returns the snapshot of the drag in
// progress when it is this click's, else none: while one zoom is dragged, the others stay put.
std::optional<ZoomDragStart> beginZoomDrag(std::optional<ZoomDragStart>& dragStart, const ClickEvent& click);

// The drags, for a pointer travel of `delta` seconds from the snapshot. Each writes one field of
// the snapshot's click and returns false when the click is no longer in the list. The 0.1 s
// minimum gives way to a closer neighbour; a neighbour that already overlaps the click (only in
// a hand-edited project) leaves an offset of 0, never a negative one.
bool resizeZoomStart(std::vector<ClickEvent>& clicks, const ZoomDragStart& start, double delta);
bool resizeZoomEnd(std::vector<ClickEvent>& clicks, const ZoomDragStart& start, double delta,
                   double duration);
// Moves the click's timestamp so that its zoom stays within [0, duration] and between its
// neighbours where there is room; never before 0 s. The list is not re-sorted.
bool moveZoom(std::vector<ClickEvent>& clicks, const ZoomDragStart& start, double delta, double duration);

} // namespace tamrix
