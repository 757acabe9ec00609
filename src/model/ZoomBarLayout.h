#pragma once

#include "model/ClickEvent.h"
#include "model/TimelineTrack.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tamrix {

// Where the zoom bar puts the block of each zoom on a track, and which part of which block lies
// under a point. The track's source duration is the recording's length from its metadata.
class ZoomBarLayout {
  public:
    // How far an edge's hit area reaches out on both sides of its handle.
    static constexpr double edgeReach = 6.0;

    struct Block {
        // Index of the click in the list the layout was made from.
        std::size_t index = 0;
        double x0 = 0.0;
        double width = 0.0;
        bool showsLabel = false;
        std::string label;
    };

    enum class Part { leftEdge, rightEdge, middle };
    struct Hit {
        std::size_t block = 0;
        Part part = Part::middle;
    };

    struct Geometry {
        double x0 = 0.0;
        double width = 0.0;
    };
    // The block of a click: none for a collapsed click, one whose timestamp lies in no segment,
    // or one whose zoom lies wholly outside the kept range. The span is clipped to that range and
    // drawn at least 2 × handleWidth + 4 wide.
    static std::optional<Geometry> blockGeometry(const ClickEvent& click, const TimelineTrack& track,
                                                 double handleWidth);
    // "%.1fx" of the zoom level.
    static std::string label(double zoomLevel);

    ZoomBarLayout() = default;
    ZoomBarLayout(const std::vector<ClickEvent>& clicks, const TimelineTrack& track, double handleWidth);

    const TimelineTrack& track() const { return track_; }
    // In list order; later blocks lie over earlier ones.
    const std::vector<Block>& blocks() const { return blocks_; }

    // The part under x. The edges' hit areas win over the middles; where edges overlap, the one
    // whose handle is nearer wins, the later block on a tie; among middles, the later block.
    std::optional<Hit> hitAt(double x) const;
    // Whether x lies on a block's drawing; the later block first.
    std::optional<std::size_t> blockAt(double x) const;

    // One point of pointer travel in seconds: output duration over track width.
    double secondsPerPoint() const;

  private:
    TimelineTrack track_;
    double handleWidth_ = 0.0;
    std::vector<Block> blocks_;
};

} // namespace tamrix
