#pragma once

#include "platform/media/PixelBuffer.h"
#include "platform/media/Size.h"

#include <memory>

namespace media {

// Where a compositor gets its output buffers: all of the render size, from one pool, so that
// steady-state compositing allocates none. Thread-safe.
class RenderContext {
  public:
    explicit RenderContext(Size size);

    Size size() const { return size_; }
    // A buffer of the render size; null when none can be made.
    PixelBufferRef newPixelBuffer();
    // Buffers made so far.
    int allocatedCount() const { return pool_->allocatedCount(); }

  private:
    Size size_;
    std::unique_ptr<PixelBufferPool> pool_;
};

} // namespace media
