#include "render/ShadowImage.h"

#include "model/EditLimits.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tamrix {
namespace {

constexpr int kShadowOffsetDown = 10;
constexpr double kShadowSigma = 15.0; // a blur of 30
constexpr float kShadowAlpha = 0.5f;

// Three box widths whose successive blurs approximate a Gaussian of `sigma`.
std::array<int, 3> boxRadii(double sigma) {
    constexpr int passes = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double m = (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
                     (-4.0 * lower - 4.0);
    const int lowerCount = static_cast<int>(std::lround(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < passes; ++i)
        radii[i] = ((i < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// A box blur along the rows of a float plane, treating everything outside as 0.
void boxBlur(const std::vector<float>& in, std::vector<float>& out, int lines, int length, int lineStep,
             int step, int radius) {
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        const float* src = in.data() + static_cast<size_t>(line) * lineStep;
        float* dst = out.data() + static_cast<size_t>(line) * lineStep;
        float sum = 0;
        for (int i = 0; i < std::min(radius, length); ++i)
            sum += src[i * step];
        for (int i = 0; i < length; ++i) {
            if (i + radius < length) sum += src[(i + radius) * step];
            if (i - radius - 1 >= 0) sum -= src[(i - radius - 1) * step];
            dst[i * step] = sum * scale;
        }
    }
}

// The same blur down the columns of a width × height plane, all columns at once: each running sum
// takes the same values in the same order as a column at a time would, but the rows are read in
// memory order instead of one cache line per pixel.
void boxBlurColumns(const std::vector<float>& in, std::vector<float>& out, int width, int height,
                    int radius) {
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    std::vector<float> sums(static_cast<size_t>(width), 0.0f);
    const auto row = [&](const std::vector<float>& plane, int y) {
        return plane.data() + static_cast<size_t>(y) * width;
    };
    for (int i = 0; i < std::min(radius, height); ++i) {
        const float* src = row(in, i);
        for (int x = 0; x < width; ++x)
            sums[x] += src[x];
    }
    for (int i = 0; i < height; ++i) {
        if (i + radius < height) {
            const float* add = row(in, i + radius);
            for (int x = 0; x < width; ++x)
                sums[x] += add[x];
        }
        if (i - radius - 1 >= 0) {
            const float* remove = row(in, i - radius - 1);
            for (int x = 0; x < width; ++x)
                sums[x] -= remove[x];
        }
        float* dst = out.data() + static_cast<size_t>(i) * width;
        for (int x = 0; x < width; ++x)
            dst[x] = sums[x] * scale;
    }
}

void gaussianBlur(std::vector<float>& plane, int width, int height) {
    std::vector<float> scratch(plane.size());
    for (int radius : boxRadii(kShadowSigma)) {
        boxBlur(plane, scratch, height, width, width, 1, radius);
        boxBlurColumns(scratch, plane, width, height, radius);
    }
}

QImage roundedRectMask(const ShadowCacheKey& key) {
    QImage mask(key.width, key.height, QImage::Format_Alpha8);
    mask.fill(0);
    const double radius = boundedCornerRadius(key.cornerRadius, key.insetW, key.insetH);
    QPainterPath path;
    path.addRoundedRect(QRectF(key.insetX, key.insetY, key.insetW, key.insetH), radius, radius);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    return mask;
}

// A coordinate of the key as a whole pixel; far-off and undefined values (a key from values no
// editor writes) stay within int range.
int pixelOf(double coordinate) {
    if (std::isnan(coordinate)) return 0;
    return static_cast<int>(std::clamp(coordinate, -1e9, 1e9));
}

} // namespace

std::optional<QImage> makeShadowImage(const ShadowCacheKey& key) {
    if (key.width <= 0 || key.height <= 0) return std::nullopt;
    QImage result(key.width, key.height, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    // An inset of no defined place casts no shadow.
    for (const float value : {key.insetX, key.insetY, key.insetW, key.insetH})
        if (!std::isfinite(value)) return result;
    const QImage shape = roundedRectMask(key);

    // Only the area the blur can reach from the shape needs work; the rest stays clear.
    const std::array<int, 3> radii = boxRadii(kShadowSigma);
    const int reach = radii[0] + radii[1] + radii[2] + 1;
    const double insetRight = double(key.insetX) + double(key.insetW);
    const double insetBottom = double(key.insetY) + double(key.insetH);
    const int left = std::max(0, pixelOf(std::floor(key.insetX)) - reach);
    const int top = std::max(0, pixelOf(std::floor(key.insetY)) + kShadowOffsetDown - reach);
    const int right = std::min(key.width, pixelOf(std::ceil(insetRight)) + reach);
    const int bottom = std::min(key.height, pixelOf(std::ceil(insetBottom)) + kShadowOffsetDown + reach);

    if (right <= left || bottom <= top) return result;

    const int width = right - left;
    const int height = bottom - top;
    std::vector<float> shadow(static_cast<size_t>(width) * height, 0.0f);
    for (int y = 0; y < height; ++y) {
        const int sourceY = top + y - kShadowOffsetDown;
        if (sourceY < 0 || sourceY >= key.height) continue;
        const uchar* row = shape.constScanLine(sourceY);
        for (int x = 0; x < width; ++x)
            shadow[static_cast<size_t>(y) * width + x] = row[left + x] / 255.0f;
    }
    gaussianBlur(shadow, width, height);

    for (int y = 0; y < height; ++y) {
        const uchar* shapeRow = shape.constScanLine(top + y);
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(top + y));
        for (int x = 0; x < width; ++x) {
            const float shapeAlpha = shapeRow[left + x] / 255.0f;
            const float shadowAlpha = kShadowAlpha * shadow[static_cast<size_t>(y) * width + x];
            // The black shape drawn over its own shadow.
            const float alpha = shapeAlpha + shadowAlpha * (1.0f - shapeAlpha);
            out[left + x] = qRgba(0, 0, 0, std::clamp(static_cast<int>(std::lround(alpha * 255.0f)), 0, 255));
        }
    }
    return result;
}

} // namespace tamrix
