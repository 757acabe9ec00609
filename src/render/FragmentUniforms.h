#pragma once

#include <cstddef>

namespace tamrix {

// The uniform block "FragmentUniforms" of the fragment shaders, laid out as std140 lays it out.
struct FragmentUniforms {
    float color[4] = {0, 0, 0, 0}; // RGBA fill colour
    float rectOrigin[2] = {0, 0};  // rounded rectangle's top-left corner, target pixels
    float rectSize[2] = {0, 0};    // its width and height, pixels
    float cornerRadius = 0;        // pixels
    float padding0 = 0;
    float uvOrigin[2] = {0, 0}; // crop origin, normalised texture coordinates
    float uvSize[2] = {1, 1};   // crop size; the whole texture unless a crop applies
    float padding1[2] = {0, 0};
};
static_assert(sizeof(FragmentUniforms) == 64);
static_assert(offsetof(FragmentUniforms, rectOrigin) == 16);
static_assert(offsetof(FragmentUniforms, cornerRadius) == 32);
static_assert(offsetof(FragmentUniforms, uvOrigin) == 40);
static_assert(offsetof(FragmentUniforms, uvSize) == 48);

} // namespace tamrix
