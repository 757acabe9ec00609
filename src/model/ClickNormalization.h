#pragma once

#include "model/ClickEvent.h"

#include <cstddef>
#include <vector>

namespace tamrix {

// Smallest offset a zoom keeps on either side of its click, in seconds.
inline constexpr double minimumZoomOffset = 0.05;
// Largest gap between neighbouring clicks that still chains them into one zoom, in seconds.
inline constexpr double clickChainGap = 1.5;
// A click whose offsets are both at or below this is collapsed: a waypoint inside the zoom of
// an earlier click, without a zoom of its own. Computed as the sum, 0.060000000000000005.
inline constexpr double collapseThreshold = 0.05 + 0.01;

bool isCollapsedClick(const ClickEvent& click);

// The indices in [first, last) whose click is not collapsed, ascending.
std::vector<std::size_t> activeClickIndices(const std::vector<ClickEvent>& clicks, std::size_t first,
                                            std::size_t last);

// Turns clicks into zooms that fit a recording of `duration` seconds and do not overlap: sorts
// by timestamp, clamps the offsets, folds each quick series into one zoom led by its first
// click and shortens neighbouring zooms so that one ends where the next begins. Only the order
// and the two offsets change. Running it on its own result changes nothing, so zoom lengths
// survive the re-normalisation that follows every added zoom.
void normalizeClickEvents(std::vector<ClickEvent>& clicks, double duration);

} // namespace tamrix
