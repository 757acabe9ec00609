#pragma once

#include "model/BackgroundColor.h"
#include "model/BackgroundImageSource.h"

#include <variant>

namespace tamrix {

// What is drawn behind the video: a colour or an image.
using BackgroundType = std::variant<BackgroundColor, BackgroundImageSource>;

// The default background colour (0.15, 0.15, 0.15), "#262626".
inline constexpr BackgroundColor defaultBackgroundColor{0.15, 0.15, 0.15};

struct BackgroundSettings {
    BackgroundType type = defaultBackgroundColor;
    // Margin on each side as a fraction of the output canvas; the video is scaled by 1 - 2 * padding.
    double padding = 0.08;
    // Corner radius of the inset video, in output pixels.
    double cornerRadius = 32.0;

    friend bool operator==(const BackgroundSettings&, const BackgroundSettings&) = default;
};

// The image of a background that is a custom (not built-in) image, else null.
const BackgroundImageSource* customBackgroundImage(const BackgroundSettings& settings);

} // namespace tamrix
