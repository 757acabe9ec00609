#include "render/TimeFormatter.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tamrix {

std::string formatTime(double seconds) {
    // Callers pass finite, non-negative times; anything else would overflow the integer cast.
    constexpr double maxSeconds = static_cast<double>(std::numeric_limits<long long>::max() / 2);
    if (!std::isfinite(seconds) || seconds < 0 || seconds > maxSeconds) seconds = 0;
    const long long whole = static_cast<long long>(std::trunc(seconds));
    const long long minutes = whole / 60;
    const long long rest = whole - 60 * minutes;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, rest);
    return text;
}

} // namespace tamrix
