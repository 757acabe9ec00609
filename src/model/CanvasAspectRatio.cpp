#include "model/CanvasAspectRatio.h"

#include <cmath>

namespace tamrix {

namespace {

double roundDownToEven(double x) {
    return 2.0 * std::floor(x * 0.5);
}

} // namespace

std::string_view rawValue(CanvasAspectRatio ratio) {
    switch (ratio) {
    case CanvasAspectRatio::automatic:
        return "Auto";
    case CanvasAspectRatio::ratio16x9:
        return "16:9";
    case CanvasAspectRatio::ratio4x3:
        return "4:3";
    case CanvasAspectRatio::ratio1x1:
        return "1:1";
    case CanvasAspectRatio::ratio9x16:
        return "9:16";
    }
    return "Auto";
}

std::optional<CanvasAspectRatio> canvasAspectRatioFromRawValue(std::string_view raw) {
    for (const CanvasAspectRatio ratio : allCanvasAspectRatios)
        if (rawValue(ratio) == raw) return ratio;
    return std::nullopt;
}

std::optional<double> widthOverHeight(CanvasAspectRatio ratio) {
    switch (ratio) {
    case CanvasAspectRatio::automatic:
        return std::nullopt;
    case CanvasAspectRatio::ratio16x9:
        return 16.0 / 9.0;
    case CanvasAspectRatio::ratio4x3:
        return 4.0 / 3.0;
    case CanvasAspectRatio::ratio1x1:
        return 1.0;
    case CanvasAspectRatio::ratio9x16:
        return 9.0 / 16.0;
    }
    return std::nullopt;
}

CanvasSize outputSize(CanvasAspectRatio ratio, CanvasSize source) {
    const std::optional<double> r = widthOverHeight(ratio);
    if (!r) return source;
    const double w = source.width;
    const double h = source.height;
    const CanvasSize canvas = w / h < *r ? CanvasSize{*r * h, h} : CanvasSize{w, w / *r};
    return {roundDownToEven(canvas.width), roundDownToEven(canvas.height)};
}

} // namespace tamrix
