#include "render/ExportProgress.h"

#include <algorithm>
#include <cmath>

namespace tamrix {

std::optional<double> ExportProgress::update(double seconds) {
    if (!(total_ > 0) || !std::isfinite(seconds)) return std::nullopt;
    const double fraction = seconds / total_;
    const auto percent = static_cast<long>(std::floor(std::min(fraction, 2.0) * 100));
    if (percent <= lastPercent_) return std::nullopt;
    lastPercent_ = percent;
    return std::clamp(fraction, 0.0, 1.0);
}

} // namespace tamrix
