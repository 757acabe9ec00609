// Abstract scenes: out-of-focus lights, clouds, flowing colour and a band of stars.

#include "Designs.h"
#include "Layers.h"
#include "Noise.h"

#include <cmath>
#include <vector>

namespace tamrix::bggen {

namespace {

// Out-of-focus lights scattered along a diagonal band, with many small ones and few large ones.
std::vector<Disc> scatterDiscs(int count, std::uint32_t seed, const std::vector<std::uint32_t>& palette,
                               float aspect) {
    Rng rng(seed);
    std::vector<Disc> discs;
    for (int i = 0; i < count; ++i) {
        const float x = rng.uniform(-0.1f, aspect + 0.1f);
        const float y = 0.25f + 0.5f * (x / aspect) + rng.uniform(-0.35f, 0.35f);
        const float size = std::pow(rng.uniform(), 2.2f);
        const float radius = 0.015f + 0.12f * size;
        const auto index =
            static_cast<std::size_t>(rng.uniform(0, static_cast<float>(palette.size()) - 0.001f));
        // Large discs are fainter and softer, as farther out of focus.
        const float opacity = rng.uniform(0.12f, 0.4f) * (1 - 0.55f * size);
        const float blur = 0.04f + 0.4f * size * rng.uniform(0.5f, 1.0f);
        discs.push_back({x, y, radius, srgb(palette[index]), opacity, blur});
    }
    return discs;
}

} // namespace

void paintCoolBokeh(Canvas& canvas) {
    linearGradient(canvas, {{0, 0x03121a}, {0.5f, 0x0a1f3e}, {1, 0x180e38}}, 30);
    addBlob(canvas, {0.4f, 0.45f, 0.6f, 0.4f, 20, srgb(0x0f4a5a), 0.5f}, Blend::Screen);
    addBlob(canvas, {1.25f, 0.75f, 0.55f, 0.4f, -10, srgb(0x3a2a7a), 0.5f}, Blend::Screen);
    addDiscs(canvas,
             scatterDiscs(90, 301, {0x5eead4, 0x38bdf8, 0x818cf8, 0xc084fc, 0x99f6e4}, canvas.aspect()));
    vignette(canvas, 0.35f);
}

void paintWarmBokeh(Canvas& canvas) {
    linearGradient(canvas, {{0, 0x0c0604}, {0.6f, 0x22100a}, {1, 0x38190c}}, 60);
    addBlob(canvas, {1.1f, 0.6f, 0.65f, 0.45f, 15, srgb(0x5a2a10), 0.6f}, Blend::Screen);
    addDiscs(canvas,
             scatterDiscs(100, 701, {0xffc46b, 0xff9a3c, 0xffe0a3, 0xff7a59, 0xffb86b}, canvas.aspect()));
    vignette(canvas, 0.4f);
}

void paintPastelClouds(Canvas& canvas) {
    linearGradient(canvas, {{0, 0x9aaaea}, {0.55f, 0xf0c4da}, {1, 0xffdcc0}}, 90);
    addBlob(canvas, {1.1f, 0.75f, 0.7f, 0.3f, 0, srgb(0xfff0dc), 0.5f}, Blend::Screen);
    // Each cloud is a heap of soft puffs, highest in its middle, shaded below and lit on top.
    struct Cloud {
        float x, y, width, size;
        std::uint32_t light, shade;
    };
    const Cloud clouds[] = {
        {0.25f, 0.3f, 0.55f, 0.8f, 0xf6e8f6, 0xb9a8da}, {1.25f, 0.2f, 0.6f, 0.75f, 0xf6e8f6, 0xb9a8da},
        {0.85f, 0.52f, 0.7f, 1.0f, 0xfff2f4, 0xdcaec8}, {0.1f, 0.72f, 0.5f, 1.1f, 0xfff6f2, 0xe8b4bc},
        {1.5f, 0.68f, 0.55f, 1.2f, 0xfff6f2, 0xe8b4bc}, {0.75f, 0.95f, 0.9f, 1.4f, 0xfffaf4, 0xf0bcb4},
    };
    Rng rng(801);
    for (const Cloud& cloud : clouds) {
        const Vec3 light = srgb(cloud.light), shade = srgb(cloud.shade);
        for (int i = 0; i < 18; ++i) {
            const float u = rng.uniform(-1, 1);
            const float x = cloud.x + u * cloud.width / 2;
            const float y = cloud.y - rng.uniform(0, 0.12f) * cloud.size * (1 - std::abs(u));
            const float r = rng.uniform(0.07f, 0.13f) * cloud.size * (1.2f - 0.5f * std::abs(u));
            addBlob(canvas, {x, y + r * 0.25f, r * 1.3f, r, 0, shade, 0.55f});
            addBlob(canvas, {x, y - r * 0.15f, r * 1.15f, r * 0.85f, 0, light, 0.8f});
        }
    }
    vignette(canvas, 0.08f);
}

void paintFluid(Canvas& canvas) {
    const Gradient colours{{0, 0x0d0a2a},    {0.3f, 0x35197a},  {0.52f, 0xb42f7e},
                           {0.7f, 0xf07e4a}, {0.84f, 0xf7c97a}, {1, 0xfff0d6}};
    canvas.shade([&](Vec3& c, const Pixel& px) {
        const float x = px.x * 0.55f, y = px.y * 0.55f;
        const float qx = fbm2(x, y, 1001, 3), qy = fbm2(x + 5.2f, y + 1.3f, 1002, 3);
        const float rx = fbm2(x + 1.6f * qx + 1.7f, y + 1.6f * qy + 9.2f, 1003, 3);
        const float ry = fbm2(x + 1.6f * qx + 8.3f, y + 1.6f * qy + 2.8f, 1004, 3);
        const float v = fbm2(x + 1.5f * rx, y + 1.5f * ry, 1005, 3);
        c = colours.at(clamp01(0.45f + 0.8f * v + 0.2f * (px.y - 0.5f)));
    });
    vignette(canvas, 0.3f);
}

void paintStarBand(Canvas& canvas) {
    linearGradient(canvas, {{0, 0x02030a}, {0.7f, 0x0a1028}, {1, 0x1e1f3c}}, 90);
    // The band runs from lower left to upper right.
    const float ax = 0.15f, ay = 1.05f, bx = 1.5f, by = -0.05f;
    const float length = std::hypot(bx - ax, by - ay);
    const float nx = -(by - ay) / length, ny = (bx - ax) / length;
    const auto across = [=](float x, float y) { return (x - ax) * nx + (y - ay) * ny; };
    const Vec3 edgeColour = srgb(0x7088d8), coreColour = srgb(0xe8dccc);
    canvas.shade([&](Vec3& c, const Pixel& px) {
        const float d = across(px.x, px.y);
        const float glow = std::exp(-d * d / (0.2f * 0.2f));
        if (glow < 1e-3f) return;
        // Clouds of light and lanes of dust are drawn out along the band.
        const float along = (px.x - ax) * ny - (px.y - ay) * nx;
        const float texture = 0.5f + 0.5f * fbm2(along * 2.5f, d * 7, 1201, 5);
        const float dust =
            smoothstep(0.0f, 0.45f, fbm2(along * 3, d * 14, 1202, 5)) * std::exp(-d * d / 0.005f);
        const Vec3 colour = mix(edgeColour, coreColour, std::exp(-d * d / 0.006f));
        c += colour * (0.3f * glow * texture * (1 - 0.8f * dust));
    });
    const auto density = [&](float x, float y) {
        const float d = across(x, y);
        return (0.25f + 0.75f * std::exp(-d * d / 0.02f)) * smoothstep(0.95f, 0.75f, y);
    };
    addStars(canvas, 9000, 1203, density, 0.8f);
    addBlob(canvas, {0.8f, 1.0f, 0.9f, 0.15f, 0, srgb(0x3a2a5e), 0.6f}, Blend::Screen);
    Layer hill;
    hill.edge = noiseCurve(0.9f, 0.05f, 0.4f, 1204);
    hill.fill = [](const Pixel&, float, float) { return srgb(0x04050c); };
    addLayer(canvas, hill);
    vignette(canvas, 0.3f);
}

} // namespace tamrix::bggen
