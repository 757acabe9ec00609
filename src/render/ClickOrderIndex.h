#pragma once

#include "model/ClickEvent.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace tamrix {

// The clicks of a list in time order, for the question the zoom camera asks of a span of time:
// of the clicks whose timestamps lie in it, which comes first, or last before a given one, in
// the order of the list. Clicks with the same id may be left out as one. A merge-sort tree: each
// level holds runs of 2^level list indices, each run sorted. Building takes O(n log n) time and
// memory, a question O(log² n).
class ClickOrderIndex {
  public:
    using Index = std::uint32_t;
    static constexpr Index none = std::numeric_limits<Index>::max();

    explicit ClickOrderIndex(const std::vector<ClickEvent>& clicks);

    // Positions in time order: the first whose timestamp is > `time`, or >= `time`. A click
    // whose timestamp is not a number has no position.
    std::size_t firstAfter(double time) const;
    std::size_t firstAtOrAfter(double time) const;

    // The list index of the click first in the list among the positions [begin, end), leaving out
    // clicks of the same id as the click `sameIdAs`; none when there is no such click.
    Index firstInList(std::size_t begin, std::size_t end, Index sameIdAs) const;
    // As above, the last in the list before the list index `bound`.
    Index lastInListBefore(std::size_t begin, std::size_t end, Index bound, Index sameIdAs) const;
    // All of them, in list order.
    std::vector<Index> inList(std::size_t begin, std::size_t end, Index sameIdAs) const;

  private:
    // Visits the runs that tile [begin, end): level and position range.
    template <typename Visit> void forRuns(std::size_t begin, std::size_t end, Visit visit) const;
    bool sameId(Index a, Index b) const { return idGroup_[a] == idGroup_[b]; }

    std::vector<double> times_; // by position
    std::vector<std::vector<Index>> levels_;
    std::vector<Index> idGroup_; // per click: the first list index with its id
    // Only when ids repeat: per level and position, the nearest position after (before) it in its
    // run whose click has another id than the click there; none at the end of the run.
    std::vector<std::vector<Index>> nextOtherId_, previousOtherId_;
};

} // namespace tamrix
