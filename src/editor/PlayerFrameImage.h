#pragma once

#include "platform/media/PixelBuffer.h"

#include <QImage>

namespace tamrix {

// A QImage over a BGRA frame's own pixels, no copy: the image (and every implicit copy of it) holds a
// reference to the buffer, so a pooled buffer goes back to its pool only once Qt is done with it.
// A null image for a null or non-BGRA buffer. The frames are opaque, so premultiplied is exact.
QImage playerFrameImage(media::PixelBufferRef frame);

} // namespace tamrix
