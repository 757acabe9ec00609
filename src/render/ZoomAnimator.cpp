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
    : clicks_(std::move(clicks)), videoSize_(videoSize), order_(clicks_), zooms_(clicks_.size()) {
    windows_.reserve(clicks_.size());
    for (std::size_t i = 0; i < clicks_.size(); ++i) {
        const ClickEvent& c = clicks_[i];
        Zoom& zoom = zooms_[i];
        const double last = c.timestamp + c.endOffset;
        if (!std::isnan(c.timestamp) && !std::isnan(last)) {
            zoom.begin = order_.firstAfter(c.timestamp);
            zoom.end = std::max(zoom.begin, order_.firstAfter(last));
            zoom.lastIntermediate = order_.lastInListBefore(zoom.begin, zoom.end, ClickOrderIndex::none,
                                                            static_cast<ClickOrderIndex::Index>(i));
        }
        const double so = c.startOffset, eo = c.endOffset, t0 = c.timestamp;
        zoom.lead = 0.25 * so;
        zoom.zoomIn = 0.75 * so;
        if (zoom.lastIntermediate != ClickOrderIndex::none) {
            const double span = clicks_[zoom.lastIntermediate].timestamp - t0;
            const double tail = eo - span;
            zoom.zoomOut = std::min(0.9 * tail, 1.125);
            zoom.hold = span + tail - zoom.zoomOut;
        } else {
            zoom.zoomOut = std::min(0.9 * eo, 1.125);
            zoom.hold = eo - zoom.zoomOut;
        }
        windows_.push_back({t0 - so, zoom.zoomOut + (zoom.lead + zoom.zoomIn + zoom.hold)});
    }
}

std::vector<ClickEvent> ZoomAnimator::intermediates(std::size_t index) const {
    const Zoom& zoom = zooms_[index];
    std::vector<ClickEvent> result;
    for (const ClickOrderIndex::Index i :
         order_.inList(zoom.begin, zoom.end, static_cast<ClickOrderIndex::Index>(index)))
        result.push_back(clicks_[i]);
    return result;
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
    const Zoom& zoom = zooms_[index];
    const double lead = zoom.lead, zoomIn = zoom.zoomIn, hold = zoom.hold, zoomOut = zoom.zoomOut;
    const double z = c.zoomLevel;
    const double local = time - windows_[index].start;
    if (!(local >= 0 && local <= windows_[index].length)) return std::nullopt;

    if (local < lead) return 1.0;
    if (local - lead < zoomIn) return (z - 1) * easeInOut((local - lead) / zoomIn) + 1;
    if (local - lead < zoomIn + hold) return z;
    const double q = ((local - lead - zoomIn) - hold) / zoomOut - 1;
    const double s = z + (q * q * q + 1) * (1 - z);
    if (std::isnan(s)) return std::nullopt;
    return s;
}

// The pan path runs from the click through its intermediates in list order; the leg that holds
// `time` is the one that ends at the first intermediate (in list order) not before `time`, as every
// intermediate ahead of it in the list lies before `time`.
std::optional<ZoomKeyframe> ZoomAnimator::panCenter(std::size_t index, double time, double scale) const {
    const Zoom& zoom = zooms_[index];
    if (zoom.lastIntermediate == ClickOrderIndex::none) return std::nullopt;
    const ClickEvent& first = clicks_[index];
    if (time < first.timestamp) return clamped(first.x, first.y, scale);

    const ClickEvent& last = clicks_[zoom.lastIntermediate];
    if (std::isnan(time)) return clamped(last.x, last.y, scale);
    const auto self = static_cast<ClickOrderIndex::Index>(index);
    const ClickOrderIndex::Index next =
        order_.firstInList(std::max(zoom.begin, order_.firstAtOrAfter(time)), zoom.end, self);
    if (next == ClickOrderIndex::none) return clamped(last.x, last.y, scale);
    const ClickOrderIndex::Index previous = order_.lastInListBefore(zoom.begin, zoom.end, next, self);
    const ClickEvent& from = previous == ClickOrderIndex::none ? first : clicks_[previous];
    const ClickEvent& to = clicks_[next];

    const double dt = to.timestamp - from.timestamp;
    const double e = dt <= 0 ? 1.0 : easeInOut((time - from.timestamp) / dt);
    const ZoomKeyframe a = clamped(from.x, from.y, scale);
    const ZoomKeyframe b = clamped(to.x, to.y, scale);
    return ZoomKeyframe{scale, a.centerX + (b.centerX - a.centerX) * e,
                        a.centerY + (b.centerY - a.centerY) * e};
}

ZoomKeyframe ZoomAnimator::keyframe(double time) const {
    ZoomKeyframe best{1.0, videoSize_.width * 0.5, videoSize_.height * 0.5};
    for (std::size_t i = 0; i < clicks_.size(); ++i) {
        const double local = time - windows_[i].start;
        if (!(local >= 0 && local <= windows_[i].length)) continue;
        const auto s = scaleAt(i, time);
        if (!s || !(*s > best.scale)) continue;
        const auto pan = panCenter(i, time, *s);
        best = pan ? *pan : clamped(clicks_[i].x, clicks_[i].y, *s);
    }
    return best;
}

} // namespace tamrix
