#pragma once

namespace tamrix {

// A colour as sRGB components and opacity, each 0...1. The model has no GUI types; the
// views turn these into QColor.
struct SrgbColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double opacity = 1.0;

    friend bool operator==(const SrgbColor&, const SrgbColor&) = default;
};

// Accent of the sidebar, toolbar, main window and trim bar.
const SrgbColor& accentColor();
// Zoom blocks and the zoom bar.
const SrgbColor& zoomColor();
// The record button and dot, destructive actions.
const SrgbColor& dangerColor();
// The border drawn by the area-selection overlay (same value as accentColor).
const SrgbColor& accentNSColor();

} // namespace tamrix
