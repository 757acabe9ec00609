#include "Layers.h"

#include "Noise.h"

#include <cmath>

namespace tamrix::bggen {

namespace {

constexpr float degrees = 3.14159265f / 180.0f;

Vec3 blend(Vec3 base, Vec3 colour, float amount, Blend mode) {
    switch (mode) {
    case Blend::Mix:
        return mix(base, colour, amount);
    case Blend::Screen:
        return screen(base, colour * amount);
    }
    return base;
}

// The edge sampled once per column, with its slope.
struct SampledEdge {
    std::vector<float> y, slope;
};

SampledEdge sample(const Canvas& canvas, const Curve& curve) {
    SampledEdge edge;
    const float step = canvas.pixelSize();
    for (int column = 0; column < canvas.width(); ++column) {
        const float x = (static_cast<float>(column) + 0.5f) * step;
        edge.y.push_back(curve(x));
        edge.slope.push_back((curve(x + step) - curve(x - step)) / (2 * step));
    }
    return edge;
}

} // namespace

void linearGradient(Canvas& canvas, const Gradient& gradient, float angleDegrees) {
    const float dx = std::cos(angleDegrees * degrees), dy = std::sin(angleDegrees * degrees);
    // Project the four corners so the gradient spans the canvas exactly.
    const float a = canvas.aspect();
    const float p[4] = {0, a * dx, dy, a * dx + dy};
    const float lo = *std::min_element(p, p + 4), hi = *std::max_element(p, p + 4);
    canvas.shade(
        [&](Vec3& c, const Pixel& px) { c = gradient.at((px.x * dx + px.y * dy - lo) / (hi - lo)); });
}

void addBlob(Canvas& canvas, const Blob& blob, Blend mode) {
    const float ca = std::cos(blob.angleDegrees * degrees), sa = std::sin(blob.angleDegrees * degrees);
    const float reach = 2.5f * std::max(blob.radiusX, blob.radiusY);
    canvas.shadeRect(blob.x - reach, blob.y - reach, blob.x + reach, blob.y + reach,
                     [&](Vec3& c, const Pixel& px) {
                         const float u = ((px.x - blob.x) * ca + (px.y - blob.y) * sa) / blob.radiusX;
                         const float v = (-(px.x - blob.x) * sa + (px.y - blob.y) * ca) / blob.radiusY;
                         const float w = std::exp(-2.0f * (u * u + v * v));
                         c = blend(c, blob.colour, blob.opacity * w, mode);
                     });
}

void addLayer(Canvas& canvas, const Layer& layer) {
    const SampledEdge edge = sample(canvas, layer.edge);
    canvas.shade([&](Vec3& c, const Pixel& px) {
        const auto column = static_cast<std::size_t>(px.column);
        const float slope = edge.slope[column];
        // Distance to the edge across it rather than straight down, so steep edges keep their softness.
        const float vertical = px.y - edge.y[column];
        const float depth = vertical / std::sqrt(1 + slope * slope);
        if (depth < 0 && layer.shadow > 0) c *= 1 - layer.shadow * std::exp(depth / layer.shadowWidth);
        const float coverage = smoothstep(-layer.softness, layer.softness, depth);
        if (coverage > 0) c = mix(c, layer.fill(px, vertical, slope), coverage);
    });
}

void addDiscs(Canvas& canvas, const std::vector<Disc>& discs) {
    for (const Disc& d : discs) {
        canvas.shadeRect(d.x - d.radius, d.y - d.radius, d.x + d.radius, d.y + d.radius,
                         [&](Vec3& c, const Pixel& px) {
                             const float r = std::hypot(px.x - d.x, px.y - d.y) / d.radius;
                             if (r >= 1) return;
                             const float body = 1 - smoothstep(1 - d.blur, 1, r);
                             const float rim = 1 + 0.35f * smoothstep(0.55f, 1 - d.blur * 0.5f, r);
                             c = screen(c, d.colour * (d.opacity * body * rim));
                         });
    }
}

void addStars(Canvas& canvas, int count, std::uint32_t seed,
              const std::function<float(float x, float y)>& density, float brightness) {
    Rng rng(seed);
    const float pixel = canvas.pixelSize();
    for (int i = 0; i < count; ++i) {
        const float x = rng.uniform(0, canvas.aspect()), y = rng.uniform(0, 1);
        // Most stars are faint; a few stand out.
        const float magnitude = std::pow(rng.uniform(), 7.0f);
        const float tint = rng.uniform();
        const float keep = rng.uniform();
        if (keep > density(x, y)) continue;
        const float sigma = pixel * (0.5f + 1.2f * magnitude);
        const Vec3 colour = mix(srgb(0xbfd4ff), srgb(0xffe6c4), tint);
        const float strength = brightness * (0.2f + 2.5f * magnitude);
        const float reach = sigma * 4;
        canvas.shadeRect(x - reach, y - reach, x + reach, y + reach, [&](Vec3& c, const Pixel& px) {
            const float d2 = ((px.x - x) * (px.x - x) + (px.y - y) * (px.y - y)) / (sigma * sigma);
            c += colour * (strength * std::exp(-0.5f * d2));
        });
    }
}

void addRange(Canvas& canvas, const Range& range) {
    for (int k = 0; k < range.count; ++k) {
        const float t = range.count > 1 ? static_cast<float>(k) / static_cast<float>(range.count - 1) : 1.0f;
        const float base = mixf(range.farBase, range.nearBase, t);
        const float amplitude = mixf(range.farAmplitude, range.nearAmplitude, t);
        // Nearer ridges show larger features.
        const float scale = range.scale * (1 + 0.6f * t);
        const std::uint32_t seed = range.seed + static_cast<std::uint32_t>(k) * 977U;
        const bool peaked = range.peaked;
        const Vec3 colour = range.colours.at(t);
        const Vec3 mist = range.mist;
        const float mistAmount = range.mistAmount * (1 - 0.5f * t);
        Layer ridge;
        ridge.edge = [=](float x) {
            const float n = fbm1(x / scale, seed, 5);
            if (!peaked) return base - amplitude * n;
            const float ridged = 1 - std::abs(n);
            return base - amplitude * (ridged * ridged - 0.5f);
        };
        // Mist lies at a height, not along the ridge line, or every peak would trail a streak.
        const float mistTop = base - 0.3f * amplitude, mistBottom = base + 0.14f;
        ridge.fill = [=](const Pixel& px, float, float) {
            return mix(colour, mist, mistAmount * smoothstep(mistTop, mistBottom, px.y));
        };
        ridge.softness = range.softness;
        ridge.shadow = range.shadow;
        addLayer(canvas, ridge);
    }
}

void addRibbon(Canvas& canvas, const Ribbon& ribbon) {
    const SampledEdge centre = sample(canvas, ribbon.centre);
    std::vector<float> rays(centre.y.size());
    for (std::size_t i = 0; i < rays.size(); ++i) {
        const float x = (static_cast<float>(i) + 0.5f) * canvas.pixelSize();
        const float fine = 0.5f + 0.5f * fbm1(x * 60, ribbon.seed, 3);
        const float presence = smoothstep(-0.15f, 0.5f, fbm1(x * 1.8f, ribbon.seed + 7, 3));
        rays[i] = presence * (0.45f + 0.75f * fine * fine);
    }
    canvas.shade([&](Vec3& c, const Pixel& px) {
        const auto column = static_cast<std::size_t>(px.column);
        const float dy = px.y - centre.y[column];
        const float h = -dy / ribbon.height; // 0 at the fringe, 1 at the top of the rays
        float profile;
        if (dy > 0)
            profile = std::exp(-dy * dy / (0.018f * 0.018f));
        else
            profile = std::exp(-h * 2.2f) * (0.35f + 0.65f * std::exp(-h * h * 40));
        if (profile < 1e-4f) return;
        c += ribbon.colours.at(clamp01(h)) * (ribbon.intensity * profile * rays[column]);
    });
}

void addRays(Canvas& canvas, float x, float y, Vec3 colour, float intensity, std::uint32_t seed) {
    canvas.shade([&](Vec3& c, const Pixel& px) {
        const float dx = px.x - x, dy = px.y - y;
        const float angle = std::atan2(dy, dx);
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float streak = smoothstep(0.2f, 0.9f, 0.5f + 0.5f * fbm1(angle * 6, seed, 2));
        c += colour * (intensity * streak * std::exp(-distance * 1.6f));
    });
}

void vignette(Canvas& canvas, float strength) {
    const float a = canvas.aspect();
    canvas.shade([&](Vec3& c, const Pixel& px) {
        const float u = (px.x - a / 2) / (a / 2), v = (px.y - 0.5f) / 0.5f;
        const float r2 = (u * u + v * v) / 2;
        c *= 1 - strength * smoothstep(0.1f, 1.0f, r2);
    });
}

Curve noiseCurve(float base, float amplitude, float scale, std::uint32_t seed) {
    return [=](float x) { return base + amplitude * fbm1(x / scale, seed, 4); };
}

} // namespace tamrix::bggen
