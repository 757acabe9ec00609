#include "model/BackgroundColor.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace tamrix {

namespace {

// Components outside 0...1 only come from hand-edited project files: negative (or NaN)
// components write as 00, large ones as more than two digits, capped so the cast stays defined.
unsigned long long scaledComponent(double component) {
    const double scaled = std::round(component * 255.0);
    if (!(scaled > 0.0)) return 0;
    if (scaled >= 18446744073709551615.0) return UINT64_MAX;
    return static_cast<unsigned long long>(scaled);
}

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string BackgroundColor::hexString() const {
    char text[64];
    std::snprintf(text, sizeof text, "#%02llX%02llX%02llX", scaledComponent(red), scaledComponent(green),
                  scaledComponent(blue));
    return text;
}

std::optional<BackgroundColor> BackgroundColor::fromHex(std::string_view text) {
    while (!text.empty() && isBlankOrTab(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankOrTab(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return BackgroundColor{((value >> 16) & 255) / 255.0, ((value >> 8) & 255) / 255.0,
                           (value & 255) / 255.0};
}

} // namespace tamrix
