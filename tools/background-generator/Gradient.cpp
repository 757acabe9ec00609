#include "Gradient.h"

#include <cmath>

namespace tamrix::bggen {

namespace {

float srgbToLinear(float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

Vec3 toOklab(Vec3 c) {
    const float l = std::cbrt(0.4122214708f * c.r + 0.5363325363f * c.g + 0.0514459929f * c.b);
    const float m = std::cbrt(0.2119034982f * c.r + 0.6806995451f * c.g + 0.1073969566f * c.b);
    const float s = std::cbrt(0.0883024619f * c.r + 0.2817188376f * c.g + 0.6299787005f * c.b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

Vec3 fromOklab(Vec3 c) {
    const float l = std::pow(c.r + 0.3963377774f * c.g + 0.2158037573f * c.b, 3.0f);
    const float m = std::pow(c.r - 0.1055613458f * c.g - 0.0638541728f * c.b, 3.0f);
    const float s = std::pow(c.r - 0.0894841775f * c.g - 1.2914855480f * c.b, 3.0f);
    return {std::max(0.0f, 4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s),
            std::max(0.0f, -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s),
            std::max(0.0f, -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s)};
}

} // namespace

Vec3 srgb(std::uint32_t hex) {
    return {srgbToLinear(static_cast<float>((hex >> 16) & 0xff) / 255.0f),
            srgbToLinear(static_cast<float>((hex >> 8) & 0xff) / 255.0f),
            srgbToLinear(static_cast<float>(hex & 0xff) / 255.0f)};
}

float linearToSrgb(float v) {
    v = clamp01(v);
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
}

Gradient::Gradient(std::initializer_list<Stop> stops) {
    for (const Stop& stop : stops) {
        positions_.push_back(stop.position);
        labs_.push_back(toOklab(srgb(stop.hex)));
    }
}

Vec3 Gradient::at(float t) const {
    if (t <= positions_.front()) return fromOklab(labs_.front());
    for (std::size_t i = 1; i < positions_.size(); ++i) {
        if (t <= positions_[i]) {
            const float f = (t - positions_[i - 1]) / (positions_[i] - positions_[i - 1]);
            return fromOklab(mix(labs_[i - 1], labs_[i], f));
        }
    }
    return fromOklab(labs_.back());
}

} // namespace tamrix::bggen
