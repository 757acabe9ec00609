#include "platform/media/RenderContext.h"

#include <new>

namespace media {

RenderContext::RenderContext(Size size)
    : size_(size), pool_(std::make_unique<PixelBufferPool>(size.width, size.height)) {}

PixelBufferRef RenderContext::newPixelBuffer() {
    try {
        return pool_->acquire();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace media
