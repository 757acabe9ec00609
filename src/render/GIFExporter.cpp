#include "render/GIFExporter.h"

#include <algorithm>
#include <cmath>

namespace tamrix {
namespace {

// Hundredths of a second from the start of the GIF to the start of frame `index`, rounded.
long frameStartHundredths(long index) {
    return (index * 100 + GIFExporter::framesPerSecond / 2) / GIFExporter::framesPerSecond;
}

} // namespace

CanvasSize GIFExporter::baseSize(CanvasSize naturalSize) {
    const double scale = std::min(maxWidth / naturalSize.width, 1.0);
    return {2 * std::floor(naturalSize.width * scale * 0.5),
            2 * std::floor(naturalSize.height * scale * 0.5)};
}

CanvasSize GIFExporter::canvasSize(CanvasAspectRatio ratio, CanvasSize naturalSize) {
    return outputSize(ratio, baseSize(naturalSize));
}

int GIFExporter::frameDelayHundredths(long index) {
    return static_cast<int>(frameStartHundredths(index + 1) - frameStartHundredths(index));
}

} // namespace tamrix
