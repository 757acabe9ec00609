#pragma once

namespace tamrix {

// What the drop-shadow image depends on: the canvas size in pixels and the inset video's rectangle
// and corner radius in output pixels.
struct ShadowCacheKey {
    int width = 0;
    int height = 0;
    float insetX = 0;
    float insetY = 0;
    float insetW = 0;
    float insetH = 0;
    float cornerRadius = 0;

    friend bool operator==(const ShadowCacheKey&, const ShadowCacheKey&) = default;
};

} // namespace tamrix
