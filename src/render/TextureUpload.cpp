#include "render/TextureUpload.h"

#include <bit>

namespace tamrix {

static_assert(std::endian::native == std::endian::little,
              "ARGB32 images and BGRA buffers share one byte order only on little-endian");

// Images go up with straight alpha, the form the source-alpha blend expects; premultiplied pixels
// would be multiplied by their alpha a second time and come out too dark where they are translucent.
gpu::Texture uploadImage(const QImage& image) {
    const QImage bgra = image.convertToFormat(QImage::Format_ARGB32);
    gpu::Texture texture = gpu::Texture::create(bgra.width(), bgra.height());
    texture.upload(bgra.constBits(), static_cast<int>(bgra.bytesPerLine()));
    return texture;
}

void uploadBuffer(std::optional<gpu::Texture>& texture, const media::PixelBuffer& buffer) {
    if (!texture || texture->width() != buffer.width() || texture->height() != buffer.height()) {
        texture.reset();
        texture = gpu::Texture::create(buffer.width(), buffer.height());
    }
    texture->upload(buffer.data(), buffer.stride());
}

// The smallest rectangle holding every pixel that is not fully transparent.
PixelRect opaqueBounds(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width();
    int right = -1;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        int first = 0;
        while (first < argb.width() && qAlpha(row[first]) == 0)
            ++first;
        if (first == argb.width()) continue;
        int last = argb.width() - 1;
        while (qAlpha(row[last]) == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace tamrix
