#pragma once

#include "platform/capture/PixelOps.h"
#include "platform/media/FfmpegHandles.h"
#include "platform/media/PixelBuffer.h"

namespace capture {

// Puts a grabbed image into a frame of the stream's size: a straight copy when the two agree up to the
// one pixel lost in making a size even, a bilinear scale otherwise.
class FrameScaler {
  public:
    void convert(const ImageView& source, bool opaque, media::PixelBuffer& frame);

  private:
    media::SwsContextPtr context_;
};

} // namespace capture
