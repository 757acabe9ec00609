#include "render/ZoomAnimator.h"

#include <algorithm>
#include <cmath>

namespace tamrix {
namespace {

// Cubic ease-in-out; a NaN input takes the second branch, as the comparison fails.
double easeInOut(double p) {
    if (p < 0.5) return 4 * p * p * p;
    const double f = 2 * p - 2;
    return 0.5 * f * f * f + 1;
}

} // namespace

ZoomAnimator::ZoomAnimator(std::vector<ClickEvent> clicks, Size videoSize)
    : clicks_(std::move(clicks)), videoSize_(videoSize), intermediates_(clicks_.size()) {
    for (std::size_t i = 0; i < clicks_.size(); ++i)
        for (const auto& candidate : clicks_)
            if (isIntermediate(clicks_[i], candidate)) intermediates_[i].push_back(candidate);
}

bool ZoomAnimator::isIntermediate(const ClickEvent& leader, const ClickEvent& candidate) {
    return candidate.id != leader.id && leader.timestamp < candidate.timestamp &&
           candidate.timestamp <= leader.timestamp + leader.endOffset;
}

ZoomKeyframe ZoomAnimator::clamped(double x, double y, double scale) const {
    const double halfW = (videoSize_.width / scale) * 0.5;
    const double halfH = (videoSize_.height / scale) * 0.5;
    return {scale, std::max(halfW, std::min(x, videoSize_.width - halfW)),
            std::max(halfH, std::min(y, videoSize_.height - halfH))};
}

// The click's scale at `time`, or none when it is inactive or its zoom-out has no length.
std::optional<double> ZoomAnimator::scaleAt(std::size_t index, double time) const {
    const ClickEvent& c = clicks_[index];
    const double so = c.startOffset, eo = c.endOffset, z = c.zoomLevel, t0 = c.timestamp;
    const double lead = 0.25 * so;
    const double zoomIn = 0.75 * so;
    double zoomOut = 0, hold = 0;
    if (const auto& mids = intermediates_[index]; !mids.empty()) {
        const double span = mids.back().timestamp - t0;
        const double tail = eo - span;
        zoomOut = std::min(0.9 * tail, 1.125);
        hold = span + tail - zoomOut;
    } else {
        zoomOut = std::min(0.9 * eo, 1.125);
        hold = eo - zoomOut;
    }
    const double local = time - (t0 - so);
    if (!(local >= 0 && local <= zoomOut + (lead + zoomIn + hold))) return std::nullopt;

    if (local < lead) return 1.0;
    if (local - lead < zoomIn) return (z - 1) * easeInOut((local - lead) / zoomIn) + 1;
    if (local - lead < zoomIn + hold) return z;
    const double q = ((local - lead - zoomIn) - hold) / zoomOut - 1;
    const double s = z + (q * q * q + 1) * (1 - z);
    if (std::isnan(s)) return std::nullopt;
    return s;
}

std::optional<ZoomKeyframe> ZoomAnimator::panCenter(std::size_t index, double time, double scale) const {
    const auto& mids = intermediates_[index];
    if (mids.empty()) return std::nullopt;
    const ClickEvent& first = clicks_[index];
    if (time < first.timestamp) return clamped(first.x, first.y, scale);

    const ClickEvent* prev = &first;
    for (const auto& next : mids) {
        if (prev->timestamp <= time && time <= next.timestamp) {
            const double dt = next.timestamp - prev->timestamp;
            const double e = dt <= 0 ? 1.0 : easeInOut((time - prev->timestamp) / dt);
            const ZoomKeyframe a = clamped(prev->x, prev->y, scale);
            const ZoomKeyframe b = clamped(next.x, next.y, scale);
            return ZoomKeyframe{scale, a.centerX + (b.centerX - a.centerX) * e,
                                a.centerY + (b.centerY - a.centerY) * e};
        }
        prev = &next;
    }
    return clamped(mids.back().x, mids.back().y, scale);
}

ZoomKeyframe ZoomAnimator::keyframe(double time) const {
    ZoomKeyframe best{1.0, videoSize_.width * 0.5, videoSize_.height * 0.5};
    for (std::size_t i = 0; i < clicks_.size(); ++i) {
        const auto s = scaleAt(i, time);
        if (!s || !(*s > best.scale)) continue;
        const auto pan = panCenter(i, time, *s);
        best = pan ? *pan : clamped(clicks_[i].x, clicks_[i].y, *s);
    }
    return best;
}

} // namespace tamrix
