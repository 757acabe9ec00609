#pragma once

#include "Vec3.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tamrix::bggen {

// Linear-light colour of an sRGB value written as 0xRRGGBB.
Vec3 srgb(std::uint32_t hex);
float linearToSrgb(float v);

// Colour stops interpolated in OKLab, so that blends between hues stay clean instead of
// passing through grey.
class Gradient {
  public:
    struct Stop {
        float position;
        std::uint32_t hex;
    };

    Gradient(std::initializer_list<Stop> stops);
    Vec3 at(float t) const;

  private:
    std::vector<float> positions_;
    std::vector<Vec3> labs_;
};

} // namespace tamrix::bggen
