// Landscape-like scenes, each in one look.

#include "Designs.h"
#include "Layers.h"
#include "Noise.h"

#include <cmath>

namespace tamrix::bggen {

namespace {

// Water from the horizon down: a gradient, waves that shrink with distance, and a glittering
// path of light below `glowX`.
struct Sea {
    float horizon;
    Gradient colours; // from the horizon (0) to the bottom edge (1)
    float glowX;
    Vec3 glow;
    float glowStrength;
    std::uint32_t seed;
};

void addSea(Canvas& canvas, const Sea& sea) {
    canvas.shade([&](Vec3& c, const Pixel& px) {
        const float below = px.y - sea.horizon;
        if (below < -0.002f) return;
        const float t = clamp01(below / (1 - sea.horizon));
        // Ground-plane coordinates: distance grows as the horizon nears.
        const float distance = 0.08f / (std::max(below, 0.0f) + 0.004f);
        const float across = (px.x - sea.glowX) * distance;
        // Waves are long across and short in depth.
        const float waves = fbm2(across * 2.5f, distance * 15.0f, sea.seed, 4);
        // Fine waves would shimmer at the horizon; let them in gradually.
        const float ripple = smoothstep(0.015f, 0.09f, below);
        Vec3 water = sea.colours.at(t) * (1 + 0.25f * ripple * waves);
        const float pathWidth = 0.04f + 0.3f * t;
        const float path = std::exp(-(px.x - sea.glowX) * (px.x - sea.glowX) / (pathWidth * pathWidth));
        const float glitter = smoothstep(0.05f, 0.6f, waves) * ripple + (1 - ripple) * 0.6f;
        water += sea.glow * (sea.glowStrength * path * glitter * std::pow(1 - t, 2.5f));
        c = mix(c, water, smoothstep(-0.002f, 0.002f, below));
    });
}

void sunDisc(Canvas& canvas, float x, float y, float radius, Vec3 colour, float clipBelow) {
    canvas.shadeRect(x - radius * 1.1f, y - radius * 1.1f, x + radius * 1.1f, y + radius * 1.1f,
                     [&](Vec3& c, const Pixel& px) {
                         const float d = std::hypot(px.x - x, px.y - y);
                         const float disc = 1 - smoothstep(radius - 0.003f, radius + 0.003f, d);
                         const float visible = 1 - smoothstep(clipBelow - 0.0015f, clipBelow + 0.0015f, px.y);
                         c = mix(c, colour, disc * visible);
                     });
}

} // namespace

void paintSunsetHills(Canvas& canvas) {
    linearGradient(
        canvas, {{0, 0x1c1a4a}, {0.28f, 0x4f2a80}, {0.48f, 0xb2458a}, {0.62f, 0xf27e5e}, {0.74f, 0xffc27a}},
        90);
    addBlob(canvas, {1.05f, 0.66f, 0.45f, 0.22f, 0, srgb(0xffc98f), 0.8f}, Blend::Screen);
    addBlob(canvas, {1.05f, 0.665f, 0.045f, 0.045f, 0, srgb(0xfff3dc), 1.0f});
    addRange(canvas, {5, 0.66f, 0.95f, 0.035f, 0.09f, 0.35f, false,
                      Gradient{{0, 0xc56a92}, {0.45f, 0x7a3474}, {1, 0x230f33}}, srgb(0xf59a7a), 0.35f, 101});
    vignette(canvas, 0.25f);
}

void paintAuroraNight(Canvas& canvas) {
    linearGradient(canvas, {{0, 0x01030a}, {0.5f, 0x051327}, {0.75f, 0x0c2a3e}, {0.88f, 0x123a48}}, 90);
    addStars(canvas, 4000, 201, [](float, float y) { return smoothstep(0.8f, 0.3f, y); });
    addBlob(canvas, {0.8f, 0.55f, 0.9f, 0.25f, -8, srgb(0x0c4a44), 0.5f}, Blend::Screen);
    addRibbon(canvas,
              {noiseCurve(0.52f, 0.16f, 0.7f, 202), 0.32f,
               Gradient{{0, 0x8affc8}, {0.3f, 0x22d6a0}, {0.7f, 0x2a78b8}, {1, 0x8a4dff}}, 0.55f, 203});
    addRibbon(canvas, {noiseCurve(0.3f, 0.1f, 0.5f, 204), 0.2f,
                       Gradient{{0, 0x5affd0}, {0.5f, 0x22a0b0}, {1, 0xc24dff}}, 0.35f, 207});
    addRange(canvas, {2, 0.8f, 0.92f, 0.13f, 0.07f, 0.3f, true, Gradient{{0, 0x0e2030}, {1, 0x03080e}},
                      srgb(0x1a4a50), 0.3f, 206});
    vignette(canvas, 0.3f);
}

void paintDunes(Canvas& canvas) {
    linearGradient(canvas, {{0, 0x7fa9d6}, {0.3f, 0xc4d9e8}, {0.5f, 0xf6dcc2}}, 90);
    addBlob(canvas, {0.35f, 0.45f, 0.5f, 0.2f, 0, srgb(0xfff1dc), 0.7f}, Blend::Screen);
    const Vec3 haze = srgb(0xf2d6c0);
    const Gradient lit{{0, 0xf0c49a}, {0.5f, 0xe39a5e}, {1, 0xcf733a}};
    const Vec3 shadeTint = srgb(0x7a5070);
    const int count = 6;
    for (int k = 0; k < count; ++k) {
        const float t = static_cast<float>(k) / (count - 1);
        const std::uint32_t seed = 401U + static_cast<std::uint32_t>(k) * 31U;
        const float base = 0.52f + 0.4f * t, amplitude = 0.04f + 0.05f * t, scale = 0.3f + 0.3f * t;
        const Vec3 sand = mix(lit.at(t), haze, 0.4f * (1 - t));
        const Vec3 shadow = mix(mix(sand * 0.55f, shadeTint, 0.3f), haze, 0.3f * (1 - t));
        Layer dune;
        // Sharpened noise: broad backs with narrow crests.
        dune.edge = [=](float x) {
            const float n = 0.5f + 0.5f * fbm1(x / scale, seed, 3, 0.35f);
            return base - amplitude * (n * n * 2 - 0.5f);
        };
        // Bright along the crest, sinking into cool shade towards the trough.
        dune.fill = [=](const Pixel&, float depth, float) {
            const Vec3 body = mix(sand, shadow, smoothstep(0.0f, 0.12f + 0.08f * t, depth));
            return body * (1 + 0.18f * std::exp(-depth / 0.006f));
        };
        dune.softness = 0.001f;
        dune.shadow = 0.25f;
        dune.shadowWidth = 0.02f;
        addLayer(canvas, dune);
    }
    vignette(canvas, 0.18f);
}

void paintOceanDusk(Canvas& canvas) {
    const float horizon = 0.6f;
    linearGradient(canvas, {{0, 0x0b1d3f}, {0.32f, 0x2a4a80}, {0.5f, 0x8a80b2}, {0.6f, 0xf2b9a0}}, 90);
    addBlob(canvas, {0.35f, 0.42f, 0.45f, 0.035f, -2, srgb(0xd99aa4), 0.4f});
    addBlob(canvas, {1.2f, 0.33f, 0.5f, 0.03f, 3, srgb(0x8a7fb8), 0.35f});
    addBlob(canvas, {0.9f, 0.5f, 0.6f, 0.025f, 0, srgb(0xf5b59c), 0.35f});
    addBlob(canvas, {0.95f, horizon, 0.6f, 0.12f, 0, srgb(0xffc9a0), 0.6f}, Blend::Screen);
    addSea(canvas, {horizon, Gradient{{0, 0xb08fa8}, {0.12f, 0x4a5a88}, {1, 0x0a1830}}, 0.95f, srgb(0xffc9a0),
                    0.55f, 501});
    vignette(canvas, 0.25f);
}

void paintMistyRidges(Canvas& canvas) {
    linearGradient(canvas, {{0, 0x93abcc}, {0.45f, 0xd6e0ec}, {0.6f, 0xf3ede4}}, 90);
    addBlob(canvas, {0.55f, 0.4f, 0.45f, 0.3f, 0, srgb(0xfff8ec), 0.6f}, Blend::Screen);
    addRange(canvas, {6, 0.46f, 0.95f, 0.13f, 0.1f, 0.35f, true,
                      Gradient{{0, 0xaebfd6}, {0.5f, 0x627da3}, {1, 0x1a273d}}, srgb(0xdfe7f0), 0.55f, 601});
    vignette(canvas, 0.15f);
}

void paintForestDawn(Canvas& canvas) {
    linearGradient(canvas, {{0, 0x4a7486}, {0.38f, 0xb5cca6}, {0.58f, 0xf6e6b0}}, 90);
    addBlob(canvas, {1.15f, 0.47f, 0.4f, 0.3f, 0, srgb(0xfff2c0), 0.8f}, Blend::Screen);
    addRays(canvas, 1.15f, 0.47f, srgb(0xfff0c0), 0.09f, 901);
    addRange(canvas, {5, 0.55f, 0.95f, 0.045f, 0.09f, 0.28f, false,
                      Gradient{{0, 0x9fbb9c}, {0.5f, 0x3f6d52}, {1, 0x0d281e}}, srgb(0xe8eed0), 0.5f, 902});
    vignette(canvas, 0.22f);
}

void paintLakeReflection(Canvas& canvas) {
    const float horizon = 0.6f;
    linearGradient(canvas, {{0, 0x2b4778}, {0.33f, 0x7c98c6}, {0.53f, 0xeec6b2}, {0.6f, 0xf7dcc4}}, 90);
    addBlob(canvas, {0.6f, 0.55f, 0.35f, 0.12f, 0, srgb(0xffe6cc), 0.7f}, Blend::Screen);
    addRange(canvas, {3, 0.47f, 0.57f, 0.15f, 0.08f, 0.3f, true, Gradient{{0, 0x8e90b6}, {1, 0x2b3050}},
                      srgb(0xf2d2c0), 0.5f, 1101});
    addRange(canvas, {1, horizon - 0.006f, horizon - 0.006f, 0.008f, 0.008f, 0.05f, false,
                      Gradient{{0, 0x161b2c}, {1, 0x161b2c}}, srgb(0x161b2c), 0, 1102});
    // The water mirrors the scene above the shore line, broken up by slow ripples.
    const Canvas above = canvas;
    const Vec3 water = srgb(0x1a2540);
    canvas.shade([&](Vec3& c, const Pixel& px) {
        const float below = px.y - horizon;
        if (below <= 0) return;
        const float wobble =
            0.004f * smoothstep(0, 0.1f, below) * noise2(px.x * 3, below * 90 / (0.3f + below), 1103);
        const float mirroredY = horizon - below - wobble * 0.5f;
        const int column = std::clamp(static_cast<int>((px.x + wobble) * static_cast<float>(canvas.height())),
                                      0, canvas.width() - 1);
        const int row = std::clamp(static_cast<int>(mirroredY * static_cast<float>(canvas.height())), 0,
                                   canvas.height() - 1);
        const float t = below / (1 - horizon);
        c = mix(above.pixel(column, row) * 0.82f, water, 0.12f + 0.55f * t);
    });
    vignette(canvas, 0.25f);
}

void paintAutumnHaze(Canvas& canvas) {
    linearGradient(canvas, {{0, 0xeea474}, {0.4f, 0xf8d39a}, {0.55f, 0xfbe6c2}}, 90);
    addBlob(canvas, {0.45f, 0.5f, 0.5f, 0.25f, 0, srgb(0xfff2d6), 0.75f}, Blend::Screen);
    addRange(canvas, {6, 0.45f, 0.93f, 0.05f, 0.1f, 0.3f, false,
                      Gradient{{0, 0xe6a678}, {0.4f, 0xc6633a}, {0.75f, 0x8a2f22}, {1, 0x381410}},
                      srgb(0xfbd9a8), 0.5f, 1301});
    vignette(canvas, 0.22f);
}

void paintArctic(Canvas& canvas) {
    linearGradient(canvas, {{0, 0x0e2848}, {0.45f, 0x4d7dac}, {0.62f, 0xbad4e8}}, 90);
    addStars(
        canvas, 900, 1401, [](float, float y) { return smoothstep(0.4f, 0.05f, y); }, 0.7f);
    addRibbon(canvas, {noiseCurve(0.3f, 0.06f, 0.5f, 1402), 0.2f,
                       Gradient{{0, 0x8affc8}, {0.6f, 0x3fc7b0}, {1, 0x4a6fd0}}, 0.22f, 1403});
    addRange(canvas, {4, 0.62f, 0.92f, 0.05f, 0.09f, 0.4f, false, Gradient{{0, 0xc3d6ea}, {1, 0xf5f9fd}},
                      srgb(0x9ab4d2), 0.45f, 1404, 0.0015f, 0.25f});
    vignette(canvas, 0.2f);
}

void paintTropicalDusk(Canvas& canvas) {
    const float horizon = 0.64f;
    linearGradient(canvas, {{0, 0x28104f}, {0.3f, 0x772e8c}, {0.5f, 0xd64f84}, {0.64f, 0xffa56e}}, 90);
    addBlob(canvas, {0.8f, 0.6f, 0.5f, 0.25f, 0, srgb(0xffb27a), 0.6f}, Blend::Screen);
    sunDisc(canvas, 0.8f, 0.585f, 0.1f, srgb(0xffd9a6), horizon);
    addBlob(canvas, {0.5f, 0.47f, 0.7f, 0.018f, 0, srgb(0xb4407e), 0.45f});
    addBlob(canvas, {1.2f, 0.53f, 0.5f, 0.014f, 0, srgb(0xc84f7c), 0.4f});
    Layer islands;
    islands.edge = [=](float x) {
        return horizon - 0.055f * std::exp(-(x - 0.22f) * (x - 0.22f) / 0.012f) -
               0.03f * std::exp(-(x - 0.4f) * (x - 0.4f) / 0.006f) -
               0.035f * std::exp(-(x - 1.45f) * (x - 1.45f) / 0.02f) + 0.002f;
    };
    islands.fill = [](const Pixel&, float, float) { return srgb(0x3a1440); };
    addLayer(canvas, islands);
    addSea(canvas, {horizon, Gradient{{0, 0xe07e7a}, {0.15f, 0x6a2a6e}, {1, 0x170a2c}}, 0.8f, srgb(0xffc08a),
                    0.7f, 1501});
    vignette(canvas, 0.25f);
}

void paintMoonrise(Canvas& canvas) {
    linearGradient(canvas, {{0, 0x0a1330}, {0.5f, 0x283d6c}, {0.8f, 0x6c7ca6}}, 90);
    addStars(
        canvas, 1200, 1601, [](float, float y) { return smoothstep(0.6f, 0.1f, y); }, 0.8f);
    addBlob(canvas, {1.1f, 0.35f, 0.5f, 0.45f, 0, srgb(0x8ea6d8), 0.35f}, Blend::Screen);
    const float mx = 1.1f, my = 0.35f, radius = 0.1f;
    canvas.shadeRect(mx - radius * 1.1f, my - radius * 1.1f, mx + radius * 1.1f, my + radius * 1.1f,
                     [&](Vec3& c, const Pixel& px) {
                         const float d = std::hypot(px.x - mx, px.y - my);
                         const float disc = 1 - smoothstep(radius - 0.002f, radius + 0.002f, d);
                         // Faint darker seas on the face.
                         const float seas = smoothstep(0.0f, 0.6f, fbm2(px.x * 18, px.y * 18, 1602, 4));
                         const Vec3 face = srgb(0xf3efe2) * (1 - 0.14f * seas);
                         c = mix(c, face, disc);
                     });
    addRange(canvas, {3, 0.72f, 0.92f, 0.04f, 0.06f, 0.45f, false, Gradient{{0, 0x3a4a7a}, {1, 0x0e1530}},
                      srgb(0x5a6a98), 0.3f, 1603});
    vignette(canvas, 0.3f);
}

} // namespace tamrix::bggen
