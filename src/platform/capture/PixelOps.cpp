#include "platform/capture/PixelOps.h"

#include <algorithm>
#include <cstring>

namespace capture {

void copyPixels(const ImageView& src, int sx, int sy, const ImageView& dst, int dx, int dy, int width,
                int height, bool opaque) {
    for (int row = 0; row < height; ++row) {
        const uint8_t* from = src.pixel(sx, sy + row);
        uint8_t* to = dst.pixel(dx, dy + row);
        if (!opaque) {
            std::memcpy(to, from, static_cast<size_t>(width) * 4);
            continue;
        }
        // Word by word, so that the compiler vectorises the alpha fill.
        for (int x = 0; x < width; ++x) {
            uint32_t value;
            std::memcpy(&value, from + x * 4, 4);
            value |= 0xFF000000u;
            std::memcpy(to + x * 4, &value, 4);
        }
    }
}

void blendPixels(const ImageView& src, int sx, int sy, const ImageView& dst, int dx, int dy, int width,
                 int height) {
    for (int row = 0; row < height; ++row) {
        const uint8_t* from = src.pixel(sx, sy + row);
        uint8_t* to = dst.pixel(dx, dy + row);
        for (int x = 0; x < width * 4; x += 4) {
            const unsigned alpha = from[x + 3];
            const unsigned keep = 255 - alpha;
            for (int c = 0; c < 3; ++c)
                to[x + c] =
                    static_cast<uint8_t>(std::min(255u, from[x + c] + (to[x + c] * keep + 127) / 255));
            to[x + 3] = 255;
        }
    }
}

void fillPixels(const ImageView& dst, int x, int y, int width, int height, uint32_t bgra) {
    for (int row = 0; row < height; ++row) {
        uint8_t* to = dst.pixel(x, y + row);
        for (int i = 0; i < width; ++i)
            std::memcpy(to + i * 4, &bgra, 4);
    }
}

void expandBgr(const uint8_t* src, int srcStride, const ImageView& dst) {
    for (int row = 0; row < dst.height; ++row) {
        const uint8_t* from = src + static_cast<long>(row) * srcStride;
        uint8_t* to = dst.pixel(0, row);
        for (int x = 0; x < dst.width; ++x) {
            to[x * 4] = from[x * 3];
            to[x * 4 + 1] = from[x * 3 + 1];
            to[x * 4 + 2] = from[x * 3 + 2];
            to[x * 4 + 3] = 255;
        }
    }
}

void makeOpaque(const ImageView& image) {
    for (int row = 0; row < image.height; ++row) {
        uint8_t* to = image.pixel(0, row);
        for (int x = 0; x < image.width; ++x)
            to[x * 4 + 3] = 255;
    }
}

} // namespace capture
