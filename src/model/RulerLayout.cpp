#include "model/RulerLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tamrix {

double RulerLayout::step(double outputDuration) {
    if (outputDuration <= 3) return 0.5;
    if (outputDuration <= 10) return 1;
    if (outputDuration <= 30) return 5;
    if (outputDuration <= 60) return 10;
    if (outputDuration <= 180) return 30;
    return 60;
}

std::string RulerLayout::label(double time) {
    // Far beyond any recording, and still within a long long.
    const double t = std::clamp(std::isnan(time) ? 0.0 : time, 0.0, 1e15);
    const double whole = std::trunc(t);
    const long long n = static_cast<long long>(whole);
    const long long minutes = n / 60;
    const long long seconds = n % 60;
    char text[48];
    if (t >= 10 || t - whole <= 0.01)
        std::snprintf(text, sizeof text, "%lld:%02lld", minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld.%d", minutes, seconds,
                      static_cast<int>((t - whole) * 10));
    return text;
}

double RulerLayout::labelLeft(double tickX, double textWidth, double width) {
    return std::max(0.0, std::min(tickX - textWidth / 2, width - textWidth));
}

RulerLayout::RulerLayout(double outputDuration, double width) {
    const double o = outputDuration;
    if (!(std::isfinite(o) && o > 0 && std::isfinite(width) && width > 0)) return;
    const double s = step(o);
    // Repeated addition, as the ticks were always laid out; the remainder test absorbs its drift.
    std::size_t steps = 0;
    for (double t = s / 5; t < o && steps++ < maxTicks; t += s / 5) {
        if (std::fabs(std::remainder(t, s)) < 0.001) continue;
        minorX.push_back(t / o * width);
    }
    for (double t = 0; t <= o + 0.001 && majors.size() < maxTicks; t += s)
        majors.push_back({std::min(t / o, 1.0) * width, t, label(t)});
}

} // namespace tamrix
