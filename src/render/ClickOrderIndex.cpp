#include "render/ClickOrderIndex.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

namespace tamrix {

ClickOrderIndex::ClickOrderIndex(const std::vector<ClickEvent>& clicks) {
    if (clicks.size() >= none) throw std::length_error("Too many clicks");
    const auto count = static_cast<Index>(clicks.size());

    idGroup_.resize(count);
    std::unordered_map<Uuid, Index> firstWithId;
    firstWithId.reserve(count);
    bool idsRepeat = false;
    for (Index i = 0; i < count; ++i) {
        const auto [it, inserted] = firstWithId.try_emplace(clicks[i].id, i);
        idGroup_[i] = it->second;
        idsRepeat = idsRepeat || !inserted;
    }

    std::vector<Index> order;
    order.reserve(count);
    for (Index i = 0; i < count; ++i)
        if (!std::isnan(clicks[i].timestamp)) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](Index a, Index b) {
        return clicks[a].timestamp < clicks[b].timestamp ||
               (clicks[a].timestamp == clicks[b].timestamp && a < b);
    });
    times_.reserve(order.size());
    for (const Index i : order)
        times_.push_back(clicks[i].timestamp);

    const std::size_t n = order.size();
    levels_.push_back(std::move(order));
    for (std::size_t run = 1; run < n; run *= 2) {
        const std::vector<Index>& below = levels_.back();
        std::vector<Index> level(n);
        for (std::size_t start = 0; start < n; start += 2 * run) {
            const std::size_t middle = std::min(start + run, n), end = std::min(start + 2 * run, n);
            std::merge(below.begin() + static_cast<std::ptrdiff_t>(start),
                       below.begin() + static_cast<std::ptrdiff_t>(middle),
                       below.begin() + static_cast<std::ptrdiff_t>(middle),
                       below.begin() + static_cast<std::ptrdiff_t>(end),
                       level.begin() + static_cast<std::ptrdiff_t>(start));
        }
        levels_.push_back(std::move(level));
    }

    if (!idsRepeat) return;
    for (std::size_t l = 0; l < levels_.size(); ++l) {
        const std::vector<Index>& level = levels_[l];
        const std::size_t run = std::size_t{1} << l;
        std::vector<Index> next(n, none), previous(n, none);
        for (std::size_t start = 0; start < n; start += run) {
            const std::size_t end = std::min(start + run, n);
            for (std::size_t p = start + 1; p < end; ++p)
                previous[p] = sameId(level[p - 1], level[p]) ? previous[p - 1] : static_cast<Index>(p - 1);
            for (std::size_t p = end - 1; p > start; --p)
                next[p - 1] = sameId(level[p], level[p - 1]) ? next[p] : static_cast<Index>(p);
        }
        nextOtherId_.push_back(std::move(next));
        previousOtherId_.push_back(std::move(previous));
    }
}

std::size_t ClickOrderIndex::firstAfter(double time) const {
    return static_cast<std::size_t>(std::upper_bound(times_.begin(), times_.end(), time) - times_.begin());
}

std::size_t ClickOrderIndex::firstAtOrAfter(double time) const {
    return static_cast<std::size_t>(std::lower_bound(times_.begin(), times_.end(), time) - times_.begin());
}

template <typename Visit>
void ClickOrderIndex::forRuns(std::size_t begin, std::size_t end, Visit visit) const {
    while (begin < end) {
        std::size_t level = 0;
        while (level + 1 < levels_.size() && begin % (std::size_t{2} << level) == 0 &&
               begin + (std::size_t{2} << level) <= end)
            ++level;
        const std::size_t runEnd = begin + (std::size_t{1} << level);
        visit(level, begin, runEnd);
        begin = runEnd;
    }
}

ClickOrderIndex::Index ClickOrderIndex::firstInList(std::size_t begin, std::size_t end,
                                                    Index sameIdAs) const {
    Index best = none;
    forRuns(begin, end, [&](std::size_t level, std::size_t runBegin, std::size_t runEnd) {
        std::size_t p = runBegin;
        if (sameId(levels_[level][p], sameIdAs)) {
            // With ids that never repeat, only the click itself has its id.
            p = nextOtherId_.empty() ? (p + 1 < runEnd ? p + 1 : none) : nextOtherId_[level][p];
            if (p == none) return;
        }
        best = std::min(best, levels_[level][p]);
    });
    return best;
}

ClickOrderIndex::Index ClickOrderIndex::lastInListBefore(std::size_t begin, std::size_t end, Index bound,
                                                         Index sameIdAs) const {
    Index best = none;
    forRuns(begin, end, [&](std::size_t level, std::size_t runBegin, std::size_t runEnd) {
        const std::vector<Index>& run = levels_[level];
        const auto first = run.begin() + static_cast<std::ptrdiff_t>(runBegin);
        const auto last = run.begin() + static_cast<std::ptrdiff_t>(runEnd);
        const auto below = bound == none ? last : std::lower_bound(first, last, bound);
        if (below == first) return;
        auto p = static_cast<std::size_t>(below - run.begin()) - 1;
        if (sameId(run[p], sameIdAs)) {
            p = previousOtherId_.empty() ? (p > runBegin ? p - 1 : none) : previousOtherId_[level][p];
            if (p == none) return;
        }
        if (best == none || run[p] > best) best = run[p];
    });
    return best;
}

std::vector<ClickOrderIndex::Index> ClickOrderIndex::inList(std::size_t begin, std::size_t end,
                                                            Index sameIdAs) const {
    std::vector<Index> result;
    for (std::size_t p = begin; p < end; ++p)
        if (!sameId(levels_[0][p], sameIdAs)) result.push_back(levels_[0][p]);
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace tamrix
