#pragma once

#include <algorithm>

namespace tamrix::bggen {

// A linear-light RGB colour, or any other triple the colour maths needs.
struct Vec3 {
    float r = 0, g = 0, b = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Vec3 operator*(Vec3 a, float s) {
    return {a.r * s, a.g * s, a.b * s};
}
inline Vec3 operator*(float s, Vec3 a) {
    return a * s;
}
inline Vec3& operator+=(Vec3& a, Vec3 b) {
    return a = a + b;
}
inline Vec3& operator*=(Vec3& a, float s) {
    return a = a * s;
}

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float mixf(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 mix(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

inline float smoothstep(float e0, float e1, float v) {
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Lightens like overlapping light sources without clipping to white as fast as adding does.
inline Vec3 screen(Vec3 base, Vec3 light) {
    return {1 - (1 - base.r) * (1 - light.r), 1 - (1 - base.g) * (1 - light.g),
            1 - (1 - base.b) * (1 - light.b)};
}

} // namespace tamrix::bggen
