#pragma once

#include <cstdint>

namespace capture {

// A view of BGRA rows.
struct ImageView {
    uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes

    uint8_t* pixel(int x, int y) const { return data + static_cast<long>(y) * stride + x * 4; }
};

// Copies width x height pixels from (sx, sy) of src to (dx, dy) of dst. With opaque set, the fourth byte
// becomes 255 (X leaves it undefined on 24-bit windows); otherwise it is kept.
void copyPixels(const ImageView& src, int sx, int sy, const ImageView& dst, int dx, int dy, int width,
                int height, bool opaque);

// Draws premultiplied BGRA from src over dst (32-bit windows with an alpha channel).
void blendPixels(const ImageView& src, int sx, int sy, const ImageView& dst, int dx, int dy, int width,
                 int height);

// Fills a rectangle with one BGRA colour.
void fillPixels(const ImageView& dst, int x, int y, int width, int height, uint32_t bgra);

// Expands packed 24-bit BGR rows (a camera's) into opaque BGRA, width x height of dst.
void expandBgr(const uint8_t* src, int srcStride, const ImageView& dst);

// Sets the fourth byte of every pixel to 255.
void makeOpaque(const ImageView& image);

} // namespace capture
