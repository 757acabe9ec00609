#pragma once

#include "model/CanvasAspectRatio.h"

namespace tamrix {

// Writes the edited recording as a looping animated GIF without sound.
class GIFExporter {
  public:
    static constexpr int framesPerSecond = 12;
    static constexpr double maxWidth = 640;

    // The source scaled down (never up) to at most 640 pixels wide, both sides floored to even.
    static CanvasSize baseSize(CanvasSize naturalSize);
    // The size of the GIF's frames.
    static CanvasSize canvasSize(CanvasAspectRatio ratio, CanvasSize naturalSize);
    // The delay of frame `index` in hundredths of a second. GIF cannot store 1/12 s, so the delays
    // alternate between 8 and 9 such that the first n frames always last n/12 s to the hundredth.
    static int frameDelayHundredths(long index);
};

} // namespace tamrix
