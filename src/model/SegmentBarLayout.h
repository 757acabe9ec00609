#pragma once

#include "model/TimelineTrack.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tamrix {

// Where the trim bar puts its segment blocks and handles on a track, and what lies under a point
// of it. Widths are in output time: a segment's weight is its length over its speed, each taken
// within the edit's limits as the time map takes them, so the blocks line up with the ruler and
// the playhead whatever a project file holds.
class SegmentBarLayout {
  public:
    // A block is never drawn narrower than this; hit tests use its true width.
    static constexpr double minimumDrawnWidth = 4.0;
    // Blocks this wide or narrower show no speed badge.
    static constexpr double badgeMinimumWidth = 30.0;
    // How far a trim handle's hit area reaches past the handle's right side.
    static constexpr double trimHandleReach = 16.0;
    // How much wider a boundary handle's hit area is than a trim handle.
    static constexpr double boundaryHandleExtra = 8.0;

    struct Block {
        double left = 0.0;
        double width = 0.0;
        double drawnWidth = 0.0;
        bool showsBadge = false;
        double right() const { return left + width; }
    };

    enum class HandleKind { start, end, boundary };
    struct Handle {
        HandleKind kind = HandleKind::start;
        // For a boundary: the segment before it.
        std::size_t boundary = 0;
    };

    SegmentBarLayout() = default;
    SegmentBarLayout(const TimelineTrack& track, double handleWidth);

    const TimelineTrack& track() const { return track_; }
    double totalWeight() const { return totalWeight_; }
    // One per segment, in list order; empty when the segments weigh nothing.
    const std::vector<Block>& blocks() const { return blocks_; }
    // Blocks, dividers and handles are shown only with an output duration and some weight.
    bool showsBlocks() const;

    // The first segment whose block holds x (its edges included), by the true width.
    std::optional<std::size_t> segmentAt(double x) const;
    // The handle whose hit area holds x, the topmost first: boundaries (later ones first), then
    // the end, then the start. None while no handles are shown.
    std::optional<Handle> handleAt(double x) const;

    // The source fraction under x as this layout stands: the drags keep the layout of their
    // start, since the bar is laid out again after every write. Beyond either end the nearest
    // segment's speed carries on, so a trim can be pulled back out to the recording's ends.
    double sourceFractionAt(double x) const;

  private:
    TimelineTrack track_;
    double handleWidth_ = 0.0;
    double totalWeight_ = 0.0;
    std::vector<Block> blocks_;
};

} // namespace tamrix
