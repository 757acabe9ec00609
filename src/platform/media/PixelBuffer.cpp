#include "platform/media/PixelBuffer.h"

#include "platform/media/MediaError.h"

#include <new>
#include <string>

namespace media {
namespace {

constexpr std::align_val_t kRowAlignment{64};

int alignedStride(int bytes) {
    return (bytes + 63) / 64 * 64;
}

// Strides and plane heights of each plane.
struct Layout {
    int planes = 1;
    int strides[3] = {};
    int heights[3] = {};
};

Layout layoutOf(int width, int height, PixelFormat format) {
    Layout layout;
    if (format == PixelFormat::bgra) {
        layout.strides[0] = alignedStride(width * 4);
        layout.heights[0] = height;
        return layout;
    }
    layout.planes = 3;
    layout.strides[0] = alignedStride(width);
    layout.heights[0] = height;
    for (int plane = 1; plane < 3; ++plane) {
        layout.strides[plane] = alignedStride(width / 2);
        layout.heights[plane] = height / 2;
    }
    return layout;
}

void checkSize(int width, int height, PixelFormat format) {
    bool valid = width > 0 && height > 0 && width <= 16384 && height <= 16384;
    if (format == PixelFormat::yuv420) valid = valid && width % 2 == 0 && height % 2 == 0;
    if (!valid)
        throw MediaError("Invalid pixel buffer size " + std::to_string(width) + "x" + std::to_string(height));
}

} // namespace

PixelBufferRef PixelBuffer::make(int width, int height, PixelFormat format) {
    return std::make_shared<PixelBuffer>(width, height, format);
}

size_t PixelBuffer::byteCountFor(int width, int height, PixelFormat format) {
    checkSize(width, height, format);
    const Layout layout = layoutOf(width, height, format);
    size_t total = 0;
    for (int plane = 0; plane < layout.planes; ++plane)
        total += static_cast<size_t>(layout.strides[plane]) * layout.heights[plane];
    return total;
}

PixelBuffer::PixelBuffer(int width, int height, PixelFormat format)
    : width_(width), height_(height), format_(format) {
    byteCount_ = byteCountFor(width, height, format);
    const Layout layout = layoutOf(width, height, format);
    // One block; every plane starts on a row boundary, so all stay aligned.
    uint8_t* block = static_cast<uint8_t*>(::operator new(byteCount_, kRowAlignment));
    for (int plane = 0; plane < layout.planes; ++plane) {
        strides_[plane] = layout.strides[plane];
        planes_[plane] = block;
        block += static_cast<size_t>(layout.strides[plane]) * layout.heights[plane];
    }
}

PixelBuffer::~PixelBuffer() {
    ::operator delete(planes_[0], kRowAlignment);
}

} // namespace media
