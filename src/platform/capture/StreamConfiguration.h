#pragma once

#include "platform/desktop/Rect.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/Time.h"

#include <optional>

namespace capture {

// How a screen stream delivers frames. Frames never show the pointer.
struct StreamConfiguration {
    int width = 0;  // pixels of each frame; the source is scaled to it when it differs
    int height = 0; // by more than the pixel lost in making a size even
    // yuv420 (even sides only) is converted as it is captured, so that the frames a recording holds
    // take less than half the memory.
    media::PixelFormat pixelFormat = media::PixelFormat::bgra;
    media::Time minimumFrameInterval{1, 60};
    // For a display filter: the part of the display to record, in points from its top-left corner.
    std::optional<desktop::Rect> sourceRect;
    // Frames handed to the handler and not yet done with; further frames are skipped until one returns.
    int queueDepth = 8;
};

} // namespace capture
