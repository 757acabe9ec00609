#pragma once

namespace tamrix {

// A colour as fractions from 0 to 1, not premultiplied.
struct RgbaColor {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;

    friend bool operator==(const RgbaColor&, const RgbaColor&) = default;
};

} // namespace tamrix
