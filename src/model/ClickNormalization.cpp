#include "model/ClickNormalization.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tamrix {

namespace {

// Differences this small are rounding: two shortened zooms that overlap by an ulp are not
// shortened again, which keeps the operation idempotent.
constexpr double overlapTolerance = 1e-9;

// The larger operand; a NaN operand is ignored.
double maxIgnoringNaN(double a, double b) {
    return std::fmax(a, b);
}
// The second operand when it is smaller, else the first.
double minPreferringFirst(double a, double b) {
    return b < a ? b : a;
}

bool isActive(const ClickEvent& click) {
    return !isCollapsedClick(click);
}

void sortByTimestamp(std::vector<ClickEvent>& clicks) {
    // NaN timestamps sort last, so the ordering stays strict and weak.
    std::stable_sort(clicks.begin(), clicks.end(), [](const ClickEvent& a, const ClickEvent& b) {
        if (std::isnan(a.timestamp)) return false;
        return std::isnan(b.timestamp) || a.timestamp < b.timestamp;
    });
}

void clampOffsets(std::vector<ClickEvent>& clicks, double duration) {
    for (ClickEvent& click : clicks) {
        click.startOffset =
            maxIgnoringNaN(minPreferringFirst(click.startOffset, click.timestamp), minimumZoomOffset);
        click.endOffset = maxIgnoringNaN(minPreferringFirst(click.endOffset, duration - click.timestamp),
                                         minimumZoomOffset);
    }
}

// One run [first, last] of two or more clicks becomes one zoom led by its first click, reaching
// to the end of the run's last click. Followers already collapsed were folded by an earlier
// pass and count only when the leader has no zoom of its own yet (its leader was deleted); and
// the leader never ends earlier than it already does. So a re-normalised list keeps the lengths
// its zooms were given.
void foldRun(std::vector<ClickEvent>& clicks, std::size_t first, std::size_t last, double duration) {
    ClickEvent& leader = clicks[first];
    const bool leaderHasZoom = isActive(leader);
    std::optional<double> reach;
    for (std::size_t k = last; k > first && !reach; --k) {
        const ClickEvent& follower = clicks[k];
        if (!leaderHasZoom || isActive(follower))
            reach = follower.timestamp + follower.endOffset - leader.timestamp;
    }
    // For fresh clicks the reach is never shorter than the clamped end, up to rounding: the
    // tolerance keeps their result exactly the reach.
    const double end = reach && !(leader.endOffset - *reach > overlapTolerance) ? *reach : leader.endOffset;
    leader.endOffset = minPreferringFirst(end, duration - leader.timestamp);
    for (std::size_t k = first + 1; k <= last; ++k) {
        clicks[k].startOffset = minimumZoomOffset;
        clicks[k].endOffset = minimumZoomOffset;
    }
}

void foldRuns(std::vector<ClickEvent>& clicks, double duration) {
    std::size_t first = 0;
    while (first < clicks.size()) {
        std::size_t last = first;
        while (last + 1 < clicks.size() &&
               clicks[last + 1].timestamp - clicks[last].timestamp <= clickChainGap)
            ++last;
        if (last > first) foldRun(clicks, first, last, duration);
        first = last + 1;
    }
}

// Shortens the end of `a` and the start of `b` in proportion so that they no longer overlap.
// Consecutive active clicks lie more than the chain gap apart, so both minimum offsets fit.
void separate(ClickEvent& a, ClickEvent& b) {
    const double gap = b.timestamp - a.timestamp;
    const double need = a.endOffset + b.startOffset;
    if (!(need - gap > overlapTolerance)) return;
    const double ratio = gap / need;
    const double scaledEnd = a.endOffset * ratio;
    const double scaledStart = ratio * b.startOffset;
    // An end already below the minimum belongs to a chain that reaches the end of the video;
    // shortening must not lengthen it past that.
    double end = a.endOffset < minimumZoomOffset ? a.endOffset : maxIgnoringNaN(scaledEnd, minimumZoomOffset);
    double start = maxIgnoringNaN(scaledStart, minimumZoomOffset);
    // Where one side stops at the minimum, the other gives up the rest, so the two zooms meet
    // instead of still overlapping.
    if (end + start - gap > overlapTolerance) {
        if (scaledEnd < minimumZoomOffset)
            start = maxIgnoringNaN(gap - end, minimumZoomOffset);
        else
            end = maxIgnoringNaN(gap - start, minimumZoomOffset);
    }
    a.endOffset = end;
    b.startOffset = start;
}

} // namespace

bool isCollapsedClick(const ClickEvent& click) {
    return click.startOffset <= collapseThreshold && click.endOffset <= collapseThreshold;
}

std::vector<std::size_t> activeClickIndices(const std::vector<ClickEvent>& clicks, std::size_t first,
                                            std::size_t last) {
    std::vector<std::size_t> indices;
    for (std::size_t k = first; k < last && k < clicks.size(); ++k)
        if (isActive(clicks[k])) indices.push_back(k);
    return indices;
}

void normalizeClickEvents(std::vector<ClickEvent>& clicks, double duration) {
    sortByTimestamp(clicks);
    clampOffsets(clicks, duration);
    foldRuns(clicks, duration);
    const std::vector<std::size_t> active = activeClickIndices(clicks, 0, clicks.size());
    for (std::size_t k = 0; k + 1 < active.size(); ++k)
        separate(clicks[active[k]], clicks[active[k + 1]]);
}

} // namespace tamrix
