#include "render/QuadVertex.h"

namespace tamrix {

std::array<QuadVertex, 6> quadVertices(const RectF& rect, float targetWidth, float targetHeight) {
    const auto x0 = static_cast<float>(2.0 * rect.x / targetWidth - 1.0);
    const auto x1 = static_cast<float>(2.0 * (rect.x + rect.width) / targetWidth - 1.0);
    const auto y0 = static_cast<float>(1.0 - 2.0 * rect.y / targetHeight);
    const auto y1 = static_cast<float>(1.0 - 2.0 * (rect.y + rect.height) / targetHeight);
    return {{
        {{x0, y0}, {0, 0}},
        {{x1, y0}, {1, 0}},
        {{x0, y1}, {0, 1}},
        {{x1, y0}, {1, 0}},
        {{x0, y1}, {0, 1}},
        {{x1, y1}, {1, 1}},
    }};
}

} // namespace tamrix
