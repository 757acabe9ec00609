#include "Canvas.h"

#include "Gradient.h"
#include "Noise.h"

#include <cmath>
#include <thread>

namespace tamrix::bggen {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

void Canvas::shade(const Shader& shader) {
    shadeRows(0, height_, 0, width_, shader);
}

void Canvas::shadeRect(float x0, float y0, float x1, float y1, const Shader& shader) {
    const auto toPixel = [this](float v) {
        return static_cast<int>(std::floor(v * static_cast<float>(height_)));
    };
    const int c0 = std::max(0, toPixel(x0)), c1 = std::min(width_, toPixel(x1) + 1);
    const int r0 = std::max(0, toPixel(y0)), r1 = std::min(height_, toPixel(y1) + 1);
    if (c0 < c1 && r0 < r1) shadeRows(r0, r1, c0, c1, shader);
}

void Canvas::shadeRows(int rowBegin, int rowEnd, int columnBegin, int columnEnd, const Shader& shader) {
    const float scale = 1.0f / static_cast<float>(height_);
    const auto work = [&](int first, int step) {
        for (int row = rowBegin + first; row < rowEnd; row += step) {
            Vec3* line = &pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_)];
            for (int column = columnBegin; column < columnEnd; ++column) {
                const Pixel pixel{(static_cast<float>(column) + 0.5f) * scale,
                                  (static_cast<float>(row) + 0.5f) * scale, column, row};
                shader(line[column], pixel);
            }
        }
    };
    const int rows = rowEnd - rowBegin;
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 32);
    if (rows * (columnEnd - columnBegin) < 65536 || threads == 1) {
        work(0, 1);
        return;
    }
    // Interleaved rows keep the load even when the cost varies from top to bottom.
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work, t, threads);
    for (std::thread& thread : pool)
        thread.join();
}

Canvas Canvas::downscaled(int factor) const {
    Canvas small(width_ / factor, height_ / factor);
    const float weight = 1.0f / static_cast<float>(factor * factor);
    for (int row = 0; row < small.height_; ++row) {
        for (int column = 0; column < small.width_; ++column) {
            Vec3 sum;
            for (int dy = 0; dy < factor; ++dy) {
                const std::size_t base =
                    static_cast<std::size_t>(row * factor + dy) * static_cast<std::size_t>(width_);
                for (int dx = 0; dx < factor; ++dx)
                    sum += pixels_[base + static_cast<std::size_t>(column * factor + dx)];
            }
            small.pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(small.width_) +
                          static_cast<std::size_t>(column)] = sum * weight;
        }
    }
    return small;
}

QImage Canvas::toImage(std::uint32_t ditherSeed) const {
    QImage image(width_, height_, QImage::Format_RGB888);
    for (int row = 0; row < height_; ++row) {
        uchar* line = image.scanLine(row);
        for (int column = 0; column < width_; ++column) {
            const Vec3 c = pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                                   static_cast<std::size_t>(column)];
            const float channels[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t seed = ditherSeed + static_cast<std::uint32_t>(k) * 7919U;
                const float dither = hash01(column, row, seed) + hash01(column, row, seed + 1) - 1;
                const float v = std::round(linearToSrgb(channels[k]) * 255.0f + dither);
                line[column * 3 + k] = static_cast<uchar>(std::clamp(v, 0.0f, 255.0f));
            }
        }
    }
    return image;
}

} // namespace tamrix::bggen
