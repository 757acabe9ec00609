#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamrix {

// A solid background colour; sRGB components 0...1.
struct BackgroundColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;

    // "#RRGGBB": each component times 255, rounded half away from zero.
    std::string hexString() const;
    // Accepts "#RRGGBB" or "RRGGBB" in either case, with blanks or tabs around it.
    static std::optional<BackgroundColor> fromHex(std::string_view text);

    friend bool operator==(const BackgroundColor&, const BackgroundColor&) = default;
};

} // namespace tamrix
