#include "platform/media/PixelBuffer.h"

namespace media {

PixelBufferPool::PixelBufferPool(int width, int height, PixelFormat format)
    : width_(width), height_(height), format_(format), shelf_(std::make_shared<Shelf>()) {}

PixelBufferPool::~PixelBufferPool() = default;

PixelBufferRef PixelBufferPool::acquire() {
    std::unique_ptr<PixelBuffer> buffer;
    {
        std::lock_guard lock(shelf_->mutex);
        if (!shelf_->free.empty()) {
            buffer = std::move(shelf_->free.back());
            shelf_->free.pop_back();
        }
    }
    if (!buffer) {
        buffer = std::make_unique<PixelBuffer>(width_, height_, format_);
        std::lock_guard lock(shelf_->mutex);
        ++shelf_->allocated;
    }
    // The deleter holds the shelf weakly: a buffer released after its pool is gone is just freed.
    std::weak_ptr<Shelf> home = shelf_;
    return PixelBufferRef(buffer.release(), [home](PixelBuffer* released) {
        std::unique_ptr<PixelBuffer> owned(released);
        if (auto shelf = home.lock()) {
            std::lock_guard lock(shelf->mutex);
            shelf->free.push_back(std::move(owned));
        }
    });
}

int PixelBufferPool::allocatedCount() const {
    std::lock_guard lock(shelf_->mutex);
    return shelf_->allocated;
}

} // namespace media
