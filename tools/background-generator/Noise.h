#pragma once

#include <cstdint>

namespace tamrix::bggen {

// Hash-based noise: the same seed gives the same value on every machine, unlike the
// standard library's distributions.
std::uint32_t hash32(std::uint32_t v);
float hash01(std::int32_t i, std::uint32_t seed);
float hash01(std::int32_t i, std::int32_t j, std::uint32_t seed);

// Smooth noise in [-1, 1].
float noise1(float x, std::uint32_t seed);
float noise2(float x, float y, std::uint32_t seed);

// Sums of octaves, normalised to about [-1, 1].
float fbm1(float x, std::uint32_t seed, int octaves, float gain = 0.5f);
float fbm2(float x, float y, std::uint32_t seed, int octaves, float gain = 0.5f);

// A seeded sequence for placing shapes.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    float uniform(float lo = 0, float hi = 1);

  private:
    std::uint64_t state_;
};

} // namespace tamrix::bggen
