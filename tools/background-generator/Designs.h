#pragma once

#include "Canvas.h"

#include <functional>
#include <vector>

namespace tamrix::bggen {

struct Design {
    const char* baseName;
    std::function<void(Canvas&)> paint;
};

// Every built-in background, in the order the app lists them.
const std::vector<Design>& builtInDesigns();

// Styles drawn in a dark and a light look.
void paintColourField(Canvas& canvas, bool dark);
void paintFoldedBands(Canvas& canvas, bool dark);
void paintLayeredWaves(Canvas& canvas, bool dark);
void paintRipples(Canvas& canvas, bool dark);
void paintGlassRibbons(Canvas& canvas, bool dark);

// Scenes, one look each.
void paintSunsetHills(Canvas& canvas);
void paintAuroraNight(Canvas& canvas);
void paintCoolBokeh(Canvas& canvas);
void paintDunes(Canvas& canvas);
void paintOceanDusk(Canvas& canvas);
void paintMistyRidges(Canvas& canvas);
void paintWarmBokeh(Canvas& canvas);
void paintPastelClouds(Canvas& canvas);
void paintForestDawn(Canvas& canvas);
void paintFluid(Canvas& canvas);
void paintLakeReflection(Canvas& canvas);
void paintStarBand(Canvas& canvas);
void paintAutumnHaze(Canvas& canvas);
void paintArctic(Canvas& canvas);
void paintTropicalDusk(Canvas& canvas);
void paintMoonrise(Canvas& canvas);

} // namespace tamrix::bggen
