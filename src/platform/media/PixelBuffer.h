#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace media {

class PixelBuffer;
using PixelBufferRef = std::shared_ptr<PixelBuffer>;

// bgra: one plane, 4 bytes per pixel. yuv420: the encoder's own layout, three planes (luma, then Cb and
// Cr at half width and height), BT.709 limited range; even sides only. Live video is kept as yuv420,
// which takes 1.5 bytes per pixel instead of 4.
enum class PixelFormat { bgra, yuv420 };

// An image, 8 bits per sample, top row first. Rows are 64-byte aligned so that the converters can use
// their vector paths.
class PixelBuffer {
  public:
    // A buffer that belongs to no pool.
    static PixelBufferRef make(int width, int height, PixelFormat format = PixelFormat::bgra);

    PixelBuffer(int width, int height, PixelFormat format = PixelFormat::bgra);
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    // The first plane: the BGRA pixels, or the luma of a yuv420 buffer.
    int stride() const { return strides_[0]; } // bytes, >= 4 * width for BGRA, a multiple of 64
    uint8_t* data() { return planes_[0]; }
    const uint8_t* data() const { return planes_[0]; }
    int planeCount() const { return format_ == PixelFormat::yuv420 ? 3 : 1; }
    int planeStride(int plane) const { return strides_[plane]; }
    uint8_t* planeData(int plane) { return planes_[plane]; }
    const uint8_t* planeData(int plane) const { return planes_[plane]; }
    // All planes together.
    size_t byteCount() const { return byteCount_; }

    // What one buffer of this size and format takes.
    static size_t byteCountFor(int width, int height, PixelFormat format);

  private:
    int width_;
    int height_;
    PixelFormat format_;
    int strides_[3] = {};
    uint8_t* planes_[3] = {};
    size_t byteCount_ = 0;
};

// Hands out buffers of one size and takes them back when their last reference goes away, so
// that steady-state work allocates nothing. Thread-safe; buffers may outlive the pool.
class PixelBufferPool {
  public:
    PixelBufferPool(int width, int height, PixelFormat format = PixelFormat::bgra);
    ~PixelBufferPool();
    PixelBufferPool(const PixelBufferPool&) = delete;
    PixelBufferPool& operator=(const PixelBufferPool&) = delete;

    PixelBufferRef acquire(); // reuses a free buffer, else allocates
    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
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
    PixelFormat format_;
    std::shared_ptr<Shelf> shelf_;
};

} // namespace media
