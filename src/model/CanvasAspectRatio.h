#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tamrix {

// The aspect ratio of the output canvas. `automatic` is the case whose raw value is "Auto"
// (the source's own ratio); `auto` is a C++ keyword. The sidebar icon of each case is a view
// and lives with the editor.
enum class CanvasAspectRatio { automatic, ratio16x9, ratio4x3, ratio1x1, ratio9x16 };

inline constexpr std::array<CanvasAspectRatio, 5> allCanvasAspectRatios{
    CanvasAspectRatio::automatic, CanvasAspectRatio::ratio16x9, CanvasAspectRatio::ratio4x3,
    CanvasAspectRatio::ratio1x1, CanvasAspectRatio::ratio9x16};

// A width and a height, in pixels unless said otherwise.
struct CanvasSize {
    double width = 0.0;
    double height = 0.0;

    friend bool operator==(const CanvasSize&, const CanvasSize&) = default;
};

// "Auto", "16:9", "4:3", "1:1", "9:16"; also the label of the case.
std::string_view rawValue(CanvasAspectRatio ratio);
// Exact and case-sensitive: "auto" is not "Auto".
std::optional<CanvasAspectRatio> canvasAspectRatioFromRawValue(std::string_view raw);

// Width over height; none for `automatic`.
std::optional<double> widthOverHeight(CanvasAspectRatio ratio);

// The canvas for a source of the given size: the source fits inside it, touching two opposite
// sides, and both sides are rounded down to even numbers. `automatic` returns the source size
// unchanged.
CanvasSize outputSize(CanvasAspectRatio ratio, CanvasSize source);

} // namespace tamrix
