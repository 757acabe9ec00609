#include "Designs.h"

namespace tamrix::bggen {

const std::vector<Design>& builtInDesigns() {
    static const std::vector<Design> designs = {
        {"12-Dark", [](Canvas& c) { paintColourField(c, true); }},
        {"12-Light", [](Canvas& c) { paintColourField(c, false); }},
        {"13-Ventura-Dark", [](Canvas& c) { paintFoldedBands(c, true); }},
        {"13-Ventura-Light", [](Canvas& c) { paintFoldedBands(c, false); }},
        {"14-Sonoma-Dark", [](Canvas& c) { paintLayeredWaves(c, true); }},
        {"14-Sonoma-Light", [](Canvas& c) { paintLayeredWaves(c, false); }},
        {"15-Sequoia-Dark", [](Canvas& c) { paintRipples(c, true); }},
        {"15-Sequoia-Light", [](Canvas& c) { paintRipples(c, false); }},
        {"26-Tahoe-Dark-6K-thumb", [](Canvas& c) { paintGlassRibbons(c, true); }},
        {"26-Tahoe-Light-6K-thumb", [](Canvas& c) { paintGlassRibbons(c, false); }},
        {"photo-01-unsplash", paintSunsetHills},
        {"photo-02-unsplash", paintAuroraNight},
        {"photo-03-unsplash", paintCoolBokeh},
        {"photo-04-unsplash", paintDunes},
        {"photo-05-unsplash", paintOceanDusk},
        {"photo-06-unsplash", paintMistyRidges},
        {"photo-07-unsplash", paintWarmBokeh},
        {"photo-08-unsplash", paintPastelClouds},
        {"photo-09-unsplash", paintForestDawn},
        {"photo-10-unsplash", paintFluid},
        {"photo-11-unsplash", paintLakeReflection},
        {"photo-12-unsplash", paintStarBand},
        {"photo-13-unsplash", paintAutumnHaze},
        {"photo-14-unsplash", paintArctic},
        {"photo-15-unsplash", paintTropicalDusk},
        {"photo-16-unsplash", paintMoonrise},
    };
    return designs;
}

} // namespace tamrix::bggen
