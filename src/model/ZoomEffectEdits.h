#pragma once

#include "model/ClickEvent.h"

#include <vector>

namespace tamrix {

// A zoom added by hand at `time` (source seconds), centred on a recording of the given size in
// pixels made at `displayScale` pixels per point: click coordinates are points. A scale that is not
// a positive number (a damaged project) counts as 1.
ClickEvent makeCentredZoom(double time, double videoWidth, double videoHeight, double displayScale);

// Removes every click with the id; clicks folded into it stay. Whether any was removed.
bool removeZoom(std::vector<ClickEvent>& clicks, const Uuid& id);

// Sets the zoom level of the first click with the id; whether the list changed.
bool setZoomLevel(std::vector<ClickEvent>& clicks, const Uuid& id, double level);

} // namespace tamrix
