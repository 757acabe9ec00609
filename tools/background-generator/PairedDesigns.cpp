// The styles that come in a dark and a light look: the same shapes, two palettes.

#include "Designs.h"
#include "Layers.h"
#include "Noise.h"

#include <array>
#include <cmath>

namespace tamrix::bggen {

namespace {

constexpr float pi = 3.14159265f;

std::uint32_t pick(bool dark, std::uint32_t darkHex, std::uint32_t lightHex) {
    return dark ? darkHex : lightHex;
}

} // namespace

void paintColourField(Canvas& canvas, bool dark) {
    linearGradient(canvas,
                   dark ? Gradient{{0, 0x090b1f}, {0.55f, 0x131034}, {1, 0x1d0f3d}}
                        : Gradient{{0, 0xf3f1ff}, {0.55f, 0xf4f6ff}, {1, 0xeef7ff}},
                   35);
    struct Spot {
        float x, y, rx, ry, angle;
        std::uint32_t darkHex, lightHex;
        float opacity;
    };
    const std::array<Spot, 6> spots = {{
        {0.30f, 0.28f, 0.62f, 0.42f, 20, 0x3b2fc9, 0xa9b4ff, 0.8f},
        {1.30f, 0.80f, 0.60f, 0.40f, -25, 0x0b8fd6, 0x8fdff5, 0.60f},
        {1.05f, 0.10f, 0.48f, 0.32f, 10, 0xb4249f, 0xf7acd6, 0.55f},
        {0.25f, 1.00f, 0.55f, 0.30f, -10, 0x6d2ee0, 0xc8b8ff, 0.55f},
        {0.80f, 0.58f, 0.34f, 0.26f, 35, 0xe0487a, 0xffc4ae, 0.35f},
        {1.55f, 0.25f, 0.30f, 0.40f, 0, 0x2746b8, 0xc9e4ff, 0.45f},
    }};
    for (const Spot& s : spots)
        addBlob(canvas, {s.x, s.y, s.rx, s.ry, s.angle, srgb(pick(dark, s.darkHex, s.lightHex)),
                         dark ? s.opacity : std::min(1.0f, s.opacity * 1.3f)});
    vignette(canvas, dark ? 0.35f : 0.06f);
}

void paintFoldedBands(Canvas& canvas, bool dark) {
    linearGradient(
        canvas, dark ? Gradient{{0, 0x070716}, {1, 0x14102e}} : Gradient{{0, 0xfff8f1}, {1, 0xfdeee6}}, 60);
    addBlob(canvas, {1.25f, 0.15f, 0.7f, 0.5f, 0, srgb(pick(dark, 0x2a1a5e, 0xffffff)), 0.6f});
    // Back to front: each band covers what lies below its edge and shades the band behind it.
    const std::array<std::uint32_t, 6> darkBands = {0x1c1a4a, 0x35206b, 0x5b1f7a,
                                                    0x9b2563, 0xd9482f, 0xf08a24};
    const std::array<std::uint32_t, 6> lightBands = {0xfde3d3, 0xfbc8b4, 0xf6a7a0,
                                                     0xd9a9d6, 0xa9b7f0, 0x7f9cf5};
    for (int k = 0; k < 6; ++k) {
        const float fk = static_cast<float>(k);
        const float base = 0.05f + 0.17f * fk, phase = 0.9f * fk, tilt = 0.42f - 0.03f * fk;
        const Vec3 colour =
            srgb(dark ? darkBands[static_cast<std::size_t>(k)] : lightBands[static_cast<std::size_t>(k)]);
        const Vec3 deep = colour * (dark ? 0.55f : 0.86f);
        Layer band;
        band.edge = [=](float x) {
            return base + tilt * (0.8f - x) * 0.5f + 0.07f * std::sin(2.1f * x + phase) +
                   0.025f * std::sin(4.7f * x + 2 * phase);
        };
        band.fill = [=](const Pixel&, float depth, float) {
            // Lit along the fold, falling into shade away from it.
            const float light = std::exp(-depth / 0.09f);
            return mix(deep, colour, 0.35f + 0.65f * light) *
                   (1 + (dark ? 0.35f : 0.06f) * std::exp(-depth / 0.012f));
        };
        band.softness = 0.002f;
        band.shadow = dark ? 0.55f : 0.22f;
        band.shadowWidth = 0.045f;
        addLayer(canvas, band);
    }
    vignette(canvas, dark ? 0.3f : 0.05f);
}

void paintLayeredWaves(Canvas& canvas, bool dark) {
    linearGradient(canvas,
                   dark ? Gradient{{0, 0x050b1e}, {0.45f, 0x0c2240}, {0.62f, 0x1f5566}}
                        : Gradient{{0, 0xcfe6fb}, {0.45f, 0xe9f4fb}, {0.62f, 0xfff3dc}},
                   90);
    // Low light behind the farthest wave.
    addBlob(canvas, {1.05f, 0.55f, 0.75f, 0.22f, 0, srgb(pick(dark, 0x3aa0a0, 0xfff0c8)), 0.6f},
            Blend::Screen);
    const Gradient layers = dark ? Gradient{{0, 0x1d6a78}, {0.45f, 0x124d63}, {1, 0x061a2e}}
                                 : Gradient{{0, 0xbfe8ef}, {0.45f, 0x86d6c6}, {1, 0x2f9e8f}};
    const int count = 6;
    for (int k = 0; k < count; ++k) {
        const float t = static_cast<float>(k) / (count - 1);
        const float base = 0.5f + 0.095f * static_cast<float>(k);
        const float amplitude = 0.03f + 0.014f * static_cast<float>(k);
        const float phase = 1.7f * static_cast<float>(k);
        const Vec3 top = layers.at(t);
        const Vec3 bottom = top * (dark ? 0.6f : 0.82f);
        const float rim = dark ? 0.45f : 0.18f;
        Layer wave;
        wave.edge = [=](float x) {
            return base + amplitude * std::sin(2.2f * x + phase) +
                   0.45f * amplitude * std::sin(4.9f * x - phase);
        };
        // Light catches each crest; the body darkens towards the next wave.
        wave.fill = [=](const Pixel&, float depth, float) {
            return mix(top, bottom, smoothstep(0, 0.14f, depth)) * (1 + rim * std::exp(-depth / 0.008f));
        };
        wave.softness = 0.0025f;
        wave.shadow = dark ? 0.35f : 0.15f;
        wave.shadowWidth = 0.04f;
        addLayer(canvas, wave);
    }
    vignette(canvas, dark ? 0.3f : 0.05f);
}

void paintRipples(Canvas& canvas, bool dark) {
    const Gradient rings =
        dark ? Gradient{{0, 0x9be7ff}, {0.15f, 0x4a7cf0}, {0.45f, 0x3a2c9a}, {0.75f, 0x1a1450}, {1, 0x090a1e}}
             : Gradient{{0, 0xffffff}, {0.2f, 0xdbe9ff}, {0.5f, 0xd2ccf7}, {0.8f, 0xf0dff2}, {1, 0xf6eef6}};
    const float cx = 1.28f, cy = 1.02f;
    canvas.shade([&](Vec3& c, const Pixel& px) {
        const float r = std::hypot(px.x - cx, (px.y - cy) * 1.08f);
        // Rings widen outward, like a ripple slowing as it spreads.
        const float w = std::sqrt(r) * 6.0f;
        const float f = w - std::floor(w);
        const float depth = dark ? 0.22f : 0.07f;
        // Each ring is lit at its inner rim and falls off outward; the step to the next is softened.
        const float terrace = 1 - depth * std::pow(f, 0.8f);
        const float shade = mixf(terrace, 1.0f, smoothstep(0.93f, 1.0f, f));
        c = rings.at(clamp01(r / 1.8f)) * shade;
    });
    addBlob(canvas, {cx, cy, 0.5f, 0.45f, 0, srgb(pick(dark, 0x5b8cff, 0xffffff)), 0.3f}, Blend::Screen);
    vignette(canvas, dark ? 0.35f : 0.06f);
}

void paintGlassRibbons(Canvas& canvas, bool dark) {
    linearGradient(canvas,
                   dark ? Gradient{{0, 0x02040d}, {0.6f, 0x071230}, {1, 0x0c1c44}}
                        : Gradient{{0, 0xf7f9ff}, {0.6f, 0xeef2fb}, {1, 0xe4eaf7}},
                   110);
    addBlob(canvas, {0.9f, 0.55f, 0.8f, 0.4f, -15, srgb(pick(dark, 0x16306e, 0xffffff)), 0.5f},
            Blend::Screen);
    struct Band {
        float base, amplitude, frequency, phase, width, twist;
        std::uint32_t darkHex, lightHex;
    };
    const std::array<Band, 4> bands = {{
        {0.30f, 0.10f, 1.9f, 0.4f, 0.085f, 1.3f, 0x3f5bd8, 0xb9c8f4},
        {0.52f, 0.13f, 1.6f, 2.2f, 0.11f, 1.1f, 0x2aa7e0, 0xa9dcf2},
        {0.70f, 0.09f, 2.3f, 4.1f, 0.07f, 1.7f, 0x8a5cf0, 0xd3c6f6},
        {0.86f, 0.11f, 1.4f, 5.3f, 0.09f, 0.9f, 0x2f7fe8, 0xbcd6f7},
    }};
    for (const Band& b : bands) {
        const Vec3 body = srgb(pick(dark, b.darkHex, b.lightHex));
        const Vec3 shadowed = body * (dark ? 0.25f : 0.72f);
        const Vec3 highlight = srgb(pick(dark, 0xd8f4ff, 0xffffff));
        canvas.shade([&](Vec3& c, const Pixel& px) {
            const float centre =
                b.base + b.amplitude * std::sin(b.frequency * px.x + b.phase) - 0.12f * (px.x - 0.8f);
            // The ribbon narrows where it turns, which reads as a twist.
            const float turn = std::cos(b.twist * px.x + b.phase * 0.7f);
            const float width = b.width * (0.25f + 0.75f * std::abs(turn));
            const float s = (px.y - centre) / width;
            if (std::abs(s) > 1.3f) return;
            const float coverage = 1 - smoothstep(0.9f, 1.05f, std::abs(s));
            // Lit like a rounded surface: a soft highlight on the upper side when facing us.
            const float face = -0.35f * turn;
            const float shine = std::exp(-(s - face) * (s - face) / 0.08f) * (0.4f + 0.6f * std::abs(turn));
            const Vec3 surface =
                mix(mix(shadowed, body, 0.5f + 0.5f * (1 - s * s)), highlight, 0.55f * shine);
            c = mix(c, surface, 0.88f * coverage);
        });
    }
    vignette(canvas, dark ? 0.4f : 0.06f);
}

} // namespace tamrix::bggen
