#pragma once

#include "Vec3.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <vector>

namespace tamrix::bggen {

// Where a pixel lies: x from 0 to the aspect ratio and y from 0 (top) to 1, both in units of
// the canvas height so that circles stay round; column and row in pixels.
struct Pixel {
    float x, y;
    int column, row;
};

// A floating-point linear-light image; designs paint it in passes and it is quantised once at
// the end, which keeps smooth gradients free of banding.
class Canvas {
  public:
    using Shader = std::function<void(Vec3& colour, const Pixel& pixel)>;

    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
    // Size of one pixel in canvas units.
    float pixelSize() const { return 1.0f / static_cast<float>(height_); }

    // Runs the shader on every pixel, rows spread over all cores.
    void shade(const Shader& shader);
    // Runs the shader on the pixels inside a rectangle given in canvas units.
    void shadeRect(float x0, float y0, float x1, float y1, const Shader& shader);

    Vec3 pixel(int column, int row) const {
        return pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(column)];
    }

    // Box-filtered copy, smaller by a whole factor in both directions.
    Canvas downscaled(int factor) const;
    // 8-bit sRGB with a triangular dither of one step, so no gradient bands.
    QImage toImage(std::uint32_t ditherSeed) const;

  private:
    void shadeRows(int rowBegin, int rowEnd, int columnBegin, int columnEnd, const Shader& shader);

    int width_, height_;
    std::vector<Vec3> pixels_;
};

} // namespace tamrix::bggen
