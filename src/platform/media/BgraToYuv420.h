#pragma once

#include <cstdint>

namespace media {

// The three planes of a 4:2:0 picture: luma, then Cb and Cr at half width and height.
struct Yuv420Planes {
    uint8_t* data[3];
    int stride[3];
};

// Converts a BGRA image to 4:2:0 of the same size, BT.709 limited range; each chroma sample comes
// from the mean of its 2 x 2 pixels. Width and height must be even. Alpha is ignored.
void convertBgraToYuv420(const uint8_t* bgra, int stride, int width, int height, const Yuv420Planes& out);

} // namespace media
