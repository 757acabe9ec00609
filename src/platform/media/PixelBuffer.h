#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace media {

class PixelBuffer;
using PixelBufferRef = std::shared_ptr<PixelBuffer>;

// A BGRA image, 8 bits per channel, top row first. Rows are 64-byte aligned so that the
// converters can use their vector paths.
class PixelBuffer {
  public:
    // A buffer that belongs to no pool.
    static PixelBufferRef make(int width, int height);

    PixelBuffer(int width, int height);
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; } // bytes, >= 4 * width, a multiple of 64
    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t byteCount() const { return static_cast<size_t>(stride_) * height_; }

  private:
    int width_;
    int height_;
    int stride_;
    uint8_t* data_;
};

// Hands out buffers of one size and takes them back when their last reference goes away, so
// that steady-state work allocates nothing. Thread-safe; buffers may outlive the pool.
class PixelBufferPool {
  public:
    PixelBufferPool(int width, int height);
    ~PixelBufferPool();
    PixelBufferPool(const PixelBufferPool&) = delete;
    PixelBufferPool& operator=(const PixelBufferPool&) = delete;

    PixelBufferRef acquire(); // reuses a free buffer, else allocates
    int width() const { return width_; }
    int height() const { return height_; }
    // Buffers this pool has allocated so far (in use or free).
    int allocatedCount() const;

  private:
    struct Shelf {
        std::mutex mutex;
        std::vector<std::unique_ptr<PixelBuffer>> free;
        int allocated = 0;
    };

    int width_;
    int height_;
    std::shared_ptr<Shelf> shelf_;
};

} // namespace media
