#pragma once

#include "platform/media/FfmpegHandles.h"
#include "platform/media/PixelBuffer.h"

#include <memory>

namespace media {

// Turns decoded video frames into BGRA buffers of the frame's size, from a pool of its own.
class FrameConverter {
  public:
    FrameConverter() = default;

    // Throws MediaError when the frame's format cannot be converted.
    PixelBufferRef convert(const AVFrame& frame);
    // Buffers the pool has made so far.
    int allocatedCount() const { return pool_ ? pool_->allocatedCount() : 0; }

  private:
    void configure(const AVFrame& frame);

    SwsContextPtr scaler_;
    std::unique_ptr<PixelBufferPool> pool_;
    int width_ = 0;
    int height_ = 0;
    int format_ = -1;
    int colorSpace_ = -1;
    int colorRange_ = -1;
};

} // namespace media
