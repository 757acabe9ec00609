#pragma once

#include "platform/media/PixelBuffer.h"
#include "render/CursorImage.h"
#include "render/GpuRenderer.h"

#include <cstdint>
#include <functional>
#include <ostream>

namespace tamrix::test {

// One pixel as it lies in a BGRA buffer.
struct Bgra {
    uint8_t b = 0;
    uint8_t g = 0;
    uint8_t r = 0;
    uint8_t a = 255;
    friend bool operator==(const Bgra&, const Bgra&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Bgra& p) {
        return out << "(b " << int(p.b) << ", g " << int(p.g) << ", r " << int(p.r) << ", a " << int(p.a)
                   << ")";
    }
};

inline constexpr Bgra kRed{0, 0, 255, 255};
inline constexpr Bgra kGreen{0, 255, 0, 255};
inline constexpr Bgra kBlue{255, 0, 0, 255};
inline constexpr Bgra kWhite{255, 255, 255, 255};
inline constexpr Bgra kBlack{0, 0, 0, 255};
inline constexpr Bgra kGrey{128, 128, 128, 255};

inline Bgra pixelAt(const media::PixelBuffer& buffer, int x, int y) {
    const uint8_t* p = buffer.data() + static_cast<size_t>(y) * buffer.stride() + static_cast<size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline void setPixel(media::PixelBuffer& buffer, int x, int y, Bgra value) {
    uint8_t* p = buffer.data() + static_cast<size_t>(y) * buffer.stride() + static_cast<size_t>(x) * 4;
    p[0] = value.b;
    p[1] = value.g;
    p[2] = value.r;
    p[3] = value.a;
}

// A buffer whose every pixel is `colour(x, y)`.
inline media::PixelBufferRef makeBuffer(int width, int height, const std::function<Bgra(int, int)>& colour) {
    auto buffer = media::PixelBuffer::make(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setPixel(*buffer, x, y, colour(x, y));
    return buffer;
}

inline media::PixelBufferRef solidBuffer(int width, int height, Bgra colour) {
    return makeBuffer(width, height, [colour](int, int) { return colour; });
}

// Four points square at one pixel per point, hot spot in the middle, one colour per quadrant:
// red top-left, green top-right, blue bottom-left, white bottom-right.
inline CursorImage quadrantCursor() {
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool right = x >= 2;
            const bool bottom = y >= 2;
            QRgb colour = !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                                  : (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255));
            image.setPixel(x, y, colour);
        }
    return CursorImage{image, 4, 4, 2, 2};
}

inline std::unique_ptr<GpuRenderer> makeRenderer() {
    GpuRenderer::Options options;
    options.cursorImage = [] { return std::optional<CursorImage>(quadrantCursor()); };
    return GpuRenderer::create(options);
}

// Params for a frame of `source` onto a fresh output of width × height, unzoomed, no background.
inline GpuRenderer::RenderParams frameParams(media::PixelBufferRef source, int width, int height) {
    GpuRenderer::RenderParams params;
    params.source = std::move(source);
    params.output = solidBuffer(width, height, Bgra{1, 2, 3, 4});
    params.canvasWidth = static_cast<float>(width);
    params.canvasHeight = static_cast<float>(height);
    params.insetW = static_cast<float>(width);
    params.insetH = static_cast<float>(height);
    return params;
}

// Each channel within `tolerance` of the expected one.
inline bool near(Bgra actual, Bgra expected, int tolerance) {
    auto close = [tolerance](int a, int b) { return a - b <= tolerance && b - a <= tolerance; };
    return close(actual.b, expected.b) && close(actual.g, expected.g) && close(actual.r, expected.r) &&
           close(actual.a, expected.a);
}

} // namespace tamrix::test
