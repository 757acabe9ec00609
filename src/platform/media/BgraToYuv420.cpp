#include "platform/media/BgraToYuv420.h"

#include <bit>
#include <cstddef>
#include <cstring>

// The row loops are written for the vectoriser; on x86-64 they also get an AVX2 version, picked at
// load time, whose 32-bit multiplies make them several times faster than the SSE2 baseline.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TAMRIX_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TAMRIX_ROW_CLONES
#endif

namespace media {
namespace {

// BT.709 in 15-bit fixed point, scaled to the limited ranges (219 levels of luma, 224 of chroma).
constexpr int kShift = 15;
constexpr double kR = 0.2126, kB = 0.0722, kG = 1 - kR - kB;
constexpr double kCb = 224.0 / 255 / (2 * (1 - kB)), kCr = 224.0 / 255 / (2 * (1 - kR));

constexpr int fixed(double v) {
    return static_cast<int>(v * (1 << kShift) + (v < 0 ? -0.5 : 0.5));
}

constexpr int kYR = fixed(219.0 / 255 * kR), kYG = fixed(219.0 / 255 * kG), kYB = fixed(219.0 / 255 * kB);
constexpr int kUR = fixed(-kR * kCb), kUG = fixed(-kG * kCb), kUB = fixed((1 - kB) * kCb);
constexpr int kVR = fixed((1 - kR) * kCr), kVG = fixed(-kG * kCr), kVB = fixed(-kB * kCr);

// A pixel as blue | green << 8 | red << 16 | alpha << 24, whatever the byte order of the machine.
inline uint32_t loadPixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

TAMRIX_ROW_CLONES
void lumaRow(const uint8_t* __restrict bgra, uint8_t* __restrict y, int width) {
    for (int x = 0; x < width; ++x) {
        const uint32_t p = loadPixel(bgra + 4 * x);
        const int b = p & 0xff, g = (p >> 8) & 0xff, r = (p >> 16) & 0xff;
        y[x] = static_cast<uint8_t>((kYR * r + kYG * g + kYB * b + (16 << kShift) + (1 << (kShift - 1))) >>
                                    kShift);
    }
}

TAMRIX_ROW_CLONES
void chromaRow(const uint8_t* __restrict top, const uint8_t* __restrict bottom, uint8_t* __restrict u,
               uint8_t* __restrict v, int chromaWidth) {
    constexpr uint32_t kBlueRed = 0x00ff00ff;
    for (int x = 0; x < chromaWidth; ++x) {
        const uint32_t a = loadPixel(top + 8 * x), b = loadPixel(top + 8 * x + 4);
        const uint32_t c = loadPixel(bottom + 8 * x), d = loadPixel(bottom + 8 * x + 4);
        // Blue and red of the four pixels summed side by side in one word: each sum fits in 10 bits.
        const uint32_t blueRed = (a & kBlueRed) + (b & kBlueRed) + (c & kBlueRed) + (d & kBlueRed);
        const int green =
            static_cast<int>(((a >> 8) & 0xff) + ((b >> 8) & 0xff) + ((c >> 8) & 0xff) + ((d >> 8) & 0xff));
        const int blue = static_cast<int>(blueRed & 0xffff), red = static_cast<int>(blueRed >> 16);
        // Sums of four carry two more bits.
        constexpr int shift = kShift + 2;
        constexpr int offset = (128 << shift) + (1 << (shift - 1));
        u[x] = static_cast<uint8_t>((kUR * red + kUG * green + kUB * blue + offset) >> shift);
        v[x] = static_cast<uint8_t>((kVR * red + kVG * green + kVB * blue + offset) >> shift);
    }
}

} // namespace

void convertBgraToYuv420(const uint8_t* bgra, int stride, int width, int height, const Yuv420Planes& out) {
    for (int row = 0; row + 1 < height; row += 2) {
        const uint8_t* top = bgra + static_cast<ptrdiff_t>(row) * stride;
        const uint8_t* bottom = top + stride;
        lumaRow(top, out.data[0] + static_cast<ptrdiff_t>(row) * out.stride[0], width);
        lumaRow(bottom, out.data[0] + static_cast<ptrdiff_t>(row + 1) * out.stride[0], width);
        chromaRow(top, bottom, out.data[1] + static_cast<ptrdiff_t>(row / 2) * out.stride[1],
                  out.data[2] + static_cast<ptrdiff_t>(row / 2) * out.stride[2], width / 2);
    }
}

} // namespace media
