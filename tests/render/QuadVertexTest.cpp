#include "render/QuadVertex.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(QuadVertex, MapsTopLeftPixelsToClipSpaceWithTopLeftTexCoords) {
    struct Case {
        RectF rect;
        float width;
        float height;
        float x0, y0, x1, y1;
    };
    const Case cases[] = {
        {{0, 0, 64, 48}, 64, 48, -1, 1, 1, -1},           // the full target
        {{16, 12, 32, 12}, 64, 48, -0.5f, 0.5f, 0.5f, 0}, // the middle, upper half of the lower half
    };
    for (const Case& c : cases) {
        const auto v = quadVertices(c.rect, c.width, c.height);
        const float expected[6][4] = {{c.x0, c.y0, 0, 0}, {c.x1, c.y0, 1, 0}, {c.x0, c.y1, 0, 1},
                                      {c.x1, c.y0, 1, 0}, {c.x0, c.y1, 0, 1}, {c.x1, c.y1, 1, 1}};
        for (int i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(v[i].position[0], expected[i][0]) << i;
            EXPECT_FLOAT_EQ(v[i].position[1], expected[i][1]) << i;
            EXPECT_FLOAT_EQ(v[i].texCoord[0], expected[i][2]) << i;
            EXPECT_FLOAT_EQ(v[i].texCoord[1], expected[i][3]) << i;
        }
    }
}

} // namespace
} // namespace tamrix
