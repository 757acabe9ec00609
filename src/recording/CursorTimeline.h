#pragma once

#include "model/ClickEvent.h"
#include "model/CursorPosition.h"

#include <vector>

namespace tamrix {

// Moves the tracker's samples and clicks onto the movie's clock. movieStart: the movie's first frame,
// in seconds on the tracker's clock; it becomes 0. Samples before it are dropped except the last one,
// which becomes the sample at 0 (where the pointer was when the movie began); clicks before it are
// dropped.
void rebaseToMovieStart(std::vector<CursorPosition>& positions, std::vector<ClickEvent>& clicks,
                        double movieStart);

} // namespace tamrix
