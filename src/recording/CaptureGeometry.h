#pragma once

#include "model/CaptureMode.h"
#include "model/CodableRect.h"
#include "platform/capture/ShareableContent.h"
#include "platform/desktop/Rect.h"

#include <cstdint>
#include <optional>

namespace tamrix {

// Pixels of the stream and the movie.
struct StreamSize {
    int64_t width = 0;
    int64_t height = 0;

    friend bool operator==(const StreamSize&, const StreamSize&) = default;
};

// Clears the lowest bit: the encoder needs even sides, and an odd one loses its last pixel.
inline int64_t evenDown(int64_t value) {
    return value & ~int64_t{1};
}

// The size a recording is made at: the captured points (whole points for a window or an area) times
// the display's whole-number scale, made even. window: the recorded window, for the window mode.
StreamSize streamSize(CaptureMode mode, const capture::Display& display,
                      const std::optional<capture::Window>& window, const CodableRect& captureRect,
                      double displayScaleFactor);

// The captured rectangle in the desktop's points, whose top-left corner the cursor samples count
// from. A screen or area rectangle counts from its display's corner; a window's frame is already in
// the desktop's space.
desktop::Rect capturedArea(CaptureMode mode, const capture::Display& display, const CodableRect& captureRect);

} // namespace tamrix
