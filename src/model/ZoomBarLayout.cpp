#include "model/ZoomBarLayout.h"

#include "model/ClickNormalization.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace tamrix {
namespace {

bool within(double x, double left, double width) {
    return left <= x && x <= left + width;
}

} // namespace

std::optional<ZoomBarLayout::Geometry>
ZoomBarLayout::blockGeometry(const ClickEvent& click, const TimelineTrack& track, double handleWidth) {
    const auto& segments = track.timeMap().segments;
    if (isCollapsedClick(click) || segments.empty()) return std::nullopt;
    const double d = std::max(track.sourceDuration(), 0.001);
    if (!segmentContaining(click.timestamp / d, segments)) return std::nullopt;
    const double s = (click.timestamp - click.startOffset) / d;
    const double e = (click.timestamp + click.endOffset) / d;
    const double lo = segments.front().startFraction;
    const double hi = segments.back().endFraction;
    // Written so that a NaN offset leaves the click without a block.
    if (!(e >= lo && s <= hi)) return std::nullopt;
    double x0 = 0.0;
    double x1 = 0.0;
    const double output = track.outputDuration();
    if (output > 0.0) {
        const double D = track.sourceDuration();
        const auto x = [&](double fraction) {
            return std::clamp(track.timeMap().outputTime(fraction * D) / output, 0.0, 1.0) * track.width();
        };
        x0 = x(std::max(s, lo));
        x1 = x(std::min(e, hi));
    }
    return Geometry{x0, std::max(x1 - x0, 2 * handleWidth + 4)};
}

std::string ZoomBarLayout::label(double zoomLevel) {
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(zoomLevel) < 1e15 ? "%.1fx" : "%.3gx", zoomLevel);
    return text;
}

ZoomBarLayout::ZoomBarLayout(const std::vector<ClickEvent>& clicks, const TimelineTrack& track,
                             double handleWidth)
    : track_(track), handleWidth_(handleWidth) {
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        const auto geometry = blockGeometry(clicks[i], track, handleWidth);
        if (!geometry) continue;
        Block block;
        block.index = i;
        block.x0 = geometry->x0;
        block.width = geometry->width;
        block.showsLabel = geometry->width > 2 * handleWidth + 30;
        block.label = label(clicks[i].zoomLevel);
        blocks_.push_back(std::move(block));
    }
}

std::optional<ZoomBarLayout::Hit> ZoomBarLayout::hitAt(double x) const {
    const double edgeWidth = handleWidth_ + 2 * edgeReach;
    std::optional<Hit> edge;
    double edgeDistance = 0.0;
    std::optional<Hit> middle;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        const Block& block = blocks_[b];
        const double leftArea = block.x0 - edgeReach;
        const double rightArea = block.x0 + block.width - handleWidth_ - edgeReach;
        for (const auto& [area, part] :
             {std::pair{leftArea, Part::leftEdge}, std::pair{rightArea, Part::rightEdge}}) {
            if (!within(x, area, edgeWidth)) continue;
            const double distance = std::fabs(x - (area + edgeWidth / 2));
            if (!edge || distance <= edgeDistance) {
                edge = Hit{b, part};
                edgeDistance = distance;
            }
        }
        if (within(x, block.x0 + handleWidth_, std::max(block.width - 2 * handleWidth_, 0.0)))
            middle = Hit{b, Part::middle};
    }
    return edge ? edge : middle;
}

std::optional<std::size_t> ZoomBarLayout::blockAt(double x) const {
    for (std::size_t b = blocks_.size(); b-- > 0;)
        if (within(x, blocks_[b].x0, blocks_[b].width)) return b;
    return std::nullopt;
}

double ZoomBarLayout::secondsPerPoint() const {
    return track_.width() > 0.0 ? track_.outputDuration() / track_.width() : 0.0;
}

} // namespace tamrix
