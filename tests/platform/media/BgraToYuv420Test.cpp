#include "platform/media/BgraToYuv420.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace media {
namespace {

struct Rgb {
    int r, g, b;
};

// A BGRA image and a 4:2:0 picture with padding after every row, the padding filled with a marker.
struct Images {
    static constexpr uint8_t kMarker = 0xa5;

    Images(int width, int height, int padding)
        : width(width), height(height), stride(width * 4 + padding),
          bgra(static_cast<size_t>(stride) * height), yStride(width + padding), cStride(width / 2 + padding),
          y(static_cast<size_t>(yStride) * height, kMarker),
          u(static_cast<size_t>(cStride) * (height / 2), kMarker),
          v(static_cast<size_t>(cStride) * (height / 2), kMarker) {}

    void set(int x, int row, Rgb c) {
        uint8_t* p = &bgra[static_cast<size_t>(row) * stride + 4 * x];
        p[0] = static_cast<uint8_t>(c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.r);
        p[3] = 0x3c; // any alpha
    }
    Rgb at(int x, int row) const {
        const uint8_t* p = &bgra[static_cast<size_t>(row) * stride + 4 * x];
        return {p[2], p[1], p[0]};
    }
    void convert() {
        convertBgraToYuv420(bgra.data(), stride, width, height,
                            Yuv420Planes{{y.data(), u.data(), v.data()}, {yStride, cStride, cStride}});
    }
    int luma(int x, int row) const { return y[static_cast<size_t>(row) * yStride + x]; }
    int cb(int x, int row) const { return u[static_cast<size_t>(row) * cStride + x]; }
    int cr(int x, int row) const { return v[static_cast<size_t>(row) * cStride + x]; }

    int width, height, stride;
    std::vector<uint8_t> bgra;
    int yStride, cStride;
    std::vector<uint8_t> y, u, v;
};

// BT.709, limited range, in doubles.
double exactLuma(double r, double g, double b) {
    return 16 + 219 * (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
}
double exactCb(double r, double g, double b) {
    return 128 + 224 * (b - (0.2126 * r + 0.7152 * g + 0.0722 * b)) / (2 * (1 - 0.0722)) / 255;
}
double exactCr(double r, double g, double b) {
    return 128 + 224 * (r - (0.2126 * r + 0.7152 * g + 0.0722 * b)) / (2 * (1 - 0.2126)) / 255;
}

TEST(BgraToYuv420Test, SolidColoursGetTheirBt709LimitedRangeValues) {
    struct Case {
        const char* name;
        Rgb colour;
        int y, cb, cr;
    };
    const Case cases[] = {
        {"black", {0, 0, 0}, 16, 128, 128},     {"white", {255, 255, 255}, 235, 128, 128},
        {"red", {255, 0, 0}, 63, 102, 240},     {"green", {0, 255, 0}, 173, 42, 26},
        {"blue", {0, 0, 255}, 32, 240, 118},    {"grey", {128, 128, 128}, 126, 128, 128},
        {"teal", {43, 184, 138}, 145, 122, 68}, {"brick", {230, 84, 59}, 113, 102, 193},
    };
    for (const Case& c : cases) {
        Images images(4, 2, 0);
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < 4; ++x)
                images.set(x, row, c.colour);
        images.convert();
        EXPECT_EQ(images.luma(3, 1), c.y) << c.name;
        EXPECT_EQ(images.cb(1, 0), c.cb) << c.name;
        EXPECT_EQ(images.cr(1, 0), c.cr) << c.name;
    }
}

// Each pixel keeps its own luma; its 2 x 2 block shares the chroma of the block's mean colour.
TEST(BgraToYuv420Test, ChromaIsTheMeanOfEachTwoByTwoBlock) {
    Images images(4, 2, 0);
    const Rgb red{255, 0, 0}, black{0, 0, 0}, white{255, 255, 255};
    images.set(0, 0, red);
    images.set(1, 0, black);
    images.set(0, 1, black);
    images.set(1, 1, black);
    for (int x = 2; x < 4; ++x) {
        images.set(x, 0, white);
        images.set(x, 1, black);
    }
    images.convert();
    EXPECT_EQ(images.luma(0, 0), 63);
    EXPECT_EQ(images.luma(1, 0), 16);
    EXPECT_EQ(images.luma(1, 1), 16);
    EXPECT_EQ(images.cb(0, 0), std::lround(exactCb(255 / 4.0, 0, 0))); // 122
    EXPECT_EQ(images.cr(0, 0), std::lround(exactCr(255 / 4.0, 0, 0))); // 156
    EXPECT_EQ(images.luma(2, 0), 235);
    EXPECT_EQ(images.cb(1, 0), 128);
    EXPECT_EQ(images.cr(1, 0), 128);
}

// Random pixels over widths that leave remainders for any vector length, with padded rows: every
// sample is within rounding of the exact value and nothing is written past a row's end.
TEST(BgraToYuv420Test, AnyEvenSizeMatchesTheExactConversionAndStaysInsideItsRows) {
    std::minstd_rand random(7);
    for (int width : {2, 6, 30, 34, 66, 1922}) {
        Images images(width, 6, 10);
        for (int row = 0; row < images.height; ++row)
            for (int x = 0; x < width; ++x)
                images.set(x, row,
                           {static_cast<int>(random() & 0xff), static_cast<int>(random() & 0xff),
                            static_cast<int>(random() & 0xff)});
        images.convert();
        for (int row = 0; row < images.height; ++row) {
            for (int x = 0; x < width; ++x) {
                const Rgb c = images.at(x, row);
                ASSERT_NEAR(images.luma(x, row), exactLuma(c.r, c.g, c.b), 0.51)
                    << width << " " << x << "," << row;
            }
            for (int x = width; x < images.yStride; ++x)
                ASSERT_EQ(images.luma(x, row), Images::kMarker) << width << " luma padding " << row;
        }
        for (int row = 0; row < images.height / 2; ++row) {
            for (int x = 0; x < width / 2; ++x) {
                double r = 0, g = 0, b = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const Rgb c = images.at(2 * x + dx, 2 * row + dy);
                        r += c.r / 4.0;
                        g += c.g / 4.0;
                        b += c.b / 4.0;
                    }
                ASSERT_NEAR(images.cb(x, row), exactCb(r, g, b), 0.51) << width << " " << x << "," << row;
                ASSERT_NEAR(images.cr(x, row), exactCr(r, g, b), 0.51) << width << " " << x << "," << row;
            }
            for (int x = width / 2; x < images.cStride; ++x) {
                ASSERT_EQ(images.cb(x, row), Images::kMarker) << width << " cb padding " << row;
                ASSERT_EQ(images.cr(x, row), Images::kMarker) << width << " cr padding " << row;
            }
        }
    }
}

} // namespace
} // namespace media
