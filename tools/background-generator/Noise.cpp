#include "Noise.h"

#include <cmath>

namespace tamrix::bggen {

namespace {

float fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

std::int32_t cell(float v) {
    return static_cast<std::int32_t>(std::floor(v));
}

float gradient(std::int32_t i, std::int32_t j, std::uint32_t seed, float dx, float dy) {
    const float angle = hash01(i, j, seed) * 6.2831853f;
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

} // namespace

std::uint32_t hash32(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

float hash01(std::int32_t i, std::uint32_t seed) {
    return static_cast<float>(hash32(static_cast<std::uint32_t>(i) ^ hash32(seed)) >> 8) / 16777216.0f;
}

float hash01(std::int32_t i, std::int32_t j, std::uint32_t seed) {
    const std::uint32_t h = hash32(static_cast<std::uint32_t>(i) ^ hash32(seed));
    return static_cast<float>(hash32(h ^ static_cast<std::uint32_t>(j) * 0x9e3779b9U) >> 8) / 16777216.0f;
}

float noise1(float x, std::uint32_t seed) {
    const std::int32_t i = cell(x);
    const float t = fade(x - static_cast<float>(i));
    const float a = hash01(i, seed), b = hash01(i + 1, seed);
    return (a + (b - a) * t) * 2 - 1;
}

float noise2(float x, float y, std::uint32_t seed) {
    const std::int32_t i = cell(x), j = cell(y);
    const float fx = x - static_cast<float>(i), fy = y - static_cast<float>(j);
    const float u = fade(fx), v = fade(fy);
    const float n00 = gradient(i, j, seed, fx, fy);
    const float n10 = gradient(i + 1, j, seed, fx - 1, fy);
    const float n01 = gradient(i, j + 1, seed, fx, fy - 1);
    const float n11 = gradient(i + 1, j + 1, seed, fx - 1, fy - 1);
    const float a = n00 + (n10 - n00) * u;
    const float b = n01 + (n11 - n01) * u;
    // Gradient noise peaks near ±0.7; scale it to fill [-1, 1].
    return (a + (b - a) * v) * 1.41f;
}

float fbm1(float x, std::uint32_t seed, int octaves, float gain) {
    float sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * noise1(x, seed + static_cast<std::uint32_t>(o) * 101U);
        total += amplitude;
        amplitude *= gain;
        x *= 2.03f;
    }
    return sum / total;
}

float fbm2(float x, float y, std::uint32_t seed, int octaves, float gain) {
    float sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * noise2(x, y, seed + static_cast<std::uint32_t>(o) * 101U);
        total += amplitude;
        amplitude *= gain;
        // Rotate between octaves so the grid does not show.
        const float nx = 1.6f * x + 1.2f * y, ny = -1.2f * x + 1.6f * y;
        x = nx + 3.1f;
        y = ny + 1.7f;
    }
    return sum / total;
}

std::uint64_t Rng::next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

float Rng::uniform(float lo, float hi) {
    const float t = static_cast<float>(next() >> 40) / 16777216.0f;
    return lo + (hi - lo) * t;
}

} // namespace tamrix::bggen
