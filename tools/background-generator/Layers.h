#pragma once

#include "Canvas.h"
#include "Gradient.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tamrix::bggen {

// The building blocks the designs are painted with. Positions and sizes are in canvas units
// (see Pixel).

using Curve = std::function<float(float x)>;

enum class Blend { Mix, Screen };

// Fills the canvas with a gradient running along `angleDegrees` (0: left to right, 90: top to bottom).
void linearGradient(Canvas& canvas, const Gradient& gradient, float angleDegrees);

// A soft elliptical blob with a Gaussian falloff; `radiusX`/`radiusY` is where it has faded to
// about an eighth.
struct Blob {
    float x, y, radiusX, radiusY;
    float angleDegrees = 0;
    Vec3 colour;
    float opacity = 1;
};
void addBlob(Canvas& canvas, const Blob& blob, Blend blend = Blend::Mix);

// A shape covering everything below a curve. It may cast a soft shadow onto what lies behind,
// just above its edge.
struct Layer {
    Curve edge;
    // Colour of the layer at a pixel `depth` below the edge (measured straight down); `slope` is
    // dy/dx of the edge there.
    std::function<Vec3(const Pixel& pixel, float depth, float slope)> fill;
    float softness = 0.0015f;
    float shadow = 0;
    float shadowWidth = 0.03f;
};
void addLayer(Canvas& canvas, const Layer& layer);

// Soft glowing light discs, brighter at the rim as out-of-focus highlights are.
struct Disc {
    float x, y, radius;
    Vec3 colour;
    float opacity;
    float blur; // width of the soft edge, as a fraction of the radius
};
void addDiscs(Canvas& canvas, const std::vector<Disc>& discs);

// Pin-point stars; `density(x, y)` from 0 to 1 thins them out where the sky should be empty.
void addStars(Canvas& canvas, int count, std::uint32_t seed,
              const std::function<float(float x, float y)>& density, float brightness = 1);

// Receding ridges, far to near: each a Layer whose colour comes from `colours` (far at 0), with
// mist gathering in the valley below each ridge line.
struct Range {
    int count;
    float farBase, nearBase; // where the first and the last ridge line lie
    float farAmplitude, nearAmplitude;
    float scale; // width of the features
    bool peaked; // sharp mountain peaks instead of rolling hills
    Gradient colours;
    Vec3 mist;
    float mistAmount;
    std::uint32_t seed;
    float softness = 0.0015f;
    float shadow = 0;
};
void addRange(Canvas& canvas, const Range& range);

// Light-curtain ribbons: a bright lower fringe along `centre(x)` with rays rising above it.
struct Ribbon {
    Curve centre;
    float height;     // how far the rays rise
    Gradient colours; // from the fringe (0) to the top of the rays (1)
    float intensity;
    std::uint32_t seed;
};
void addRibbon(Canvas& canvas, const Ribbon& ribbon);

// Rays fanning out from a light source, added over the canvas.
void addRays(Canvas& canvas, float x, float y, Vec3 colour, float intensity, std::uint32_t seed);

// Darkens towards the corners; `strength` 0 leaves the canvas as it is.
void vignette(Canvas& canvas, float strength);

// A smooth random curve: `base` plus up to `amplitude` of noise with features `scale` wide.
Curve noiseCurve(float base, float amplitude, float scale, std::uint32_t seed);

} // namespace tamrix::bggen
