#pragma once

#include "render/RectF.h"

#include <array>

namespace tamrix {

// The vertex of every draw: a clip-space position and a texture coordinate whose (0, 0) is the
// image's top-left corner.
struct QuadVertex {
    float position[2];
    float texCoord[2];
};
static_assert(sizeof(QuadVertex) == 16);

// The two triangles covering `rect` (top-left origin, target pixels) on a target of
// targetWidth × targetHeight pixels, with the whole texture stretched over it.
std::array<QuadVertex, 6> quadVertices(const RectF& rect, float targetWidth, float targetHeight);

} // namespace tamrix
