#pragma once

#include "platform/capture/PixelOps.h"
#include "platform/media/FfmpegHandles.h"
#include "platform/media/PixelBuffer.h"

#include <memory>

namespace capture {

// Puts a grabbed image into a frame of the stream's size and format: a straight copy (or colour
// conversion) when the two agree up to the one pixel lost in making a size even, a bilinear scale first
// otherwise.
class FrameScaler {
  public:
    void convert(const ImageView& source, bool opaque, media::PixelBuffer& frame);

  private:
    void convertToYuv(const ImageView& source, media::PixelBuffer& frame);

    media::SwsContextPtr context_;
    std::unique_ptr<media::PixelBuffer> scaled_; // BGRA at the frame's size, when scaling to 4:2:0
};

} // namespace capture
