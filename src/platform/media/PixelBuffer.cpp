#include "platform/media/PixelBuffer.h"

#include "platform/media/MediaError.h"

#include <new>
#include <string>

namespace media {
namespace {

constexpr std::align_val_t kRowAlignment{64};

int alignedStride(int width) {
    return (width * 4 + 63) / 64 * 64;
}

} // namespace

PixelBufferRef PixelBuffer::make(int width, int height) {
    return std::make_shared<PixelBuffer>(width, height);
}

PixelBuffer::PixelBuffer(int width, int height) : width_(width), height_(height), stride_(0), data_(nullptr) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw MediaError("Invalid pixel buffer size " + std::to_string(width) + "x" + std::to_string(height));
    stride_ = alignedStride(width);
    data_ = static_cast<uint8_t*>(::operator new(byteCount(), kRowAlignment));
}

PixelBuffer::~PixelBuffer() {
    ::operator delete(data_, kRowAlignment);
}

} // namespace media
