#include "model/SegmentBarLayout.h"

#include "model/EditLimits.h"

#include <algorithm>
#include <cmath>

namespace tamrix {
namespace {

double weight(const TimelineSegment& given) {
    const TimelineSegment segment = boundedSegment(given);
    return (segment.endFraction - segment.startFraction) / segment.speed;
}

bool within(double x, double left, double width) {
    return left <= x && x <= left + width;
}

} // namespace

SegmentBarLayout::SegmentBarLayout(const TimelineTrack& track, double handleWidth)
    : track_(track), handleWidth_(handleWidth) {
    const auto& segments = track.timeMap().segments;
    for (const TimelineSegment& segment : segments)
        totalWeight_ += weight(segment);
    if (!(totalWeight_ > 0.0)) {
        totalWeight_ = 0.0;
        return;
    }
    double left = 0.0;
    for (const TimelineSegment& segment : segments) {
        Block block;
        block.left = left;
        block.width = weight(segment) / totalWeight_ * track.width();
        block.drawnWidth = std::max(block.width, minimumDrawnWidth);
        block.showsBadge =
            std::isfinite(segment.speed) && segment.speed != 1.0 && block.width > badgeMinimumWidth;
        left += block.width;
        blocks_.push_back(block);
    }
}

bool SegmentBarLayout::showsBlocks() const {
    return track_.outputDuration() > 0.0 && totalWeight_ > 0.0;
}

std::optional<std::size_t> SegmentBarLayout::segmentAt(double x) const {
    for (std::size_t i = 0; i < blocks_.size(); ++i)
        if (within(x, blocks_[i].left, blocks_[i].width)) return i;
    return std::nullopt;
}

std::optional<SegmentBarLayout::Handle> SegmentBarLayout::handleAt(double x) const {
    if (!showsBlocks() || blocks_.empty()) return std::nullopt;
    const double boundaryWidth = handleWidth_ + boundaryHandleExtra;
    for (std::size_t i = blocks_.size() - 1; i-- > 0;)
        if (within(x, blocks_[i].right() - boundaryWidth / 2, boundaryWidth))
            return Handle{HandleKind::boundary, i};
    // A trim handle's hit area starts at the handle's left side and reaches past its right.
    const double reach = handleWidth_ + trimHandleReach;
    if (within(x, blocks_.back().right() - handleWidth_ / 2, reach)) return Handle{HandleKind::end};
    if (within(x, -handleWidth_ / 2, reach)) return Handle{HandleKind::start};
    return std::nullopt;
}

double SegmentBarLayout::sourceFractionAt(double x) const {
    const double duration = track_.sourceDuration();
    const double output = track_.outputDuration();
    const double width = track_.width();
    if (duration <= 0.0 || output <= 0.0 || width <= 0.0 || std::isnan(x)) return 0.0;
    const double t = x / width * output;
    const SegmentTimeMap& map = track_.timeMap();
    // Before the start the time map itself carries on along the first segment.
    if (t <= output || map.segments.empty()) return map.sourceTime(t) / duration;
    const double speed = boundedSpeed(map.segments.back().speed);
    return (map.sourceTime(output) + (t - output) * speed) / duration;
}

} // namespace tamrix
