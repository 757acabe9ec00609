#include "render/ZoomAnimator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace tamrix {
namespace {

constexpr ZoomAnimator::Size hd{1920, 1080};

ClickEvent click(double timestamp, double x, double y, double endOffset = 1.5, double zoomLevel = 2.0,
                 double startOffset = 1.0) {
    ClickEvent c;
    c.x = x;
    c.y = y;
    c.timestamp = timestamp;
    c.startOffset = startOffset;
    c.endOffset = endOffset;
    c.zoomLevel = zoomLevel;
    return c;
}

TEST(ZoomAnimator, NoClicksIsUnzoomedAndCentred) {
    const ZoomAnimator animator({}, hd);
    for (double t : {0.0, 1.0, 100.0})
        EXPECT_EQ(animator.keyframe(t), (ZoomKeyframe{1, 960, 540}));
}

TEST(ZoomAnimator, ScaleFollowsThePhasesOfOneClick) {
    // startOffset 1: lead 0.25, zoom-in 0.75; endOffset 1.5: zoom-out 1.125, hold 0.375.
    const ZoomAnimator animator({click(5.0, 960, 540, 1.5, 3.0, 1.0)}, hd);
    const struct {
        double time;
        double scale;
    } cases[] = {
        {3.9, 1.0},          // before the window
        {4.1, 1.0},          // lead-in
        {4.25, 1.0},         // start of the zoom-in
        {4.625, 2.0},        // halfway through the zoom-in: 1 + 0.5 * (z - 1)
        {5.0, 3.0},          // end of the zoom-in
        {5.375 - 1e-9, 3.0}, // end of the hold
        {6.5, 1.0},          // end of the window
    };
    for (const auto& c : cases)
        EXPECT_NEAR(animator.keyframe(c.time).scale, c.scale, 1e-6) << c.time;
    const double midOut = animator.keyframe(5.375 + 1.125 / 2).scale;
    EXPECT_GT(midOut, 1.0);
    EXPECT_LT(midOut, 3.0);
}

TEST(ZoomAnimator, ZoomOutLengthComesFromEndOffset) {
    // endOffset 1.0: zoom-out 0.9, hold 0.1, so the hold ends at 5.1 and the window at 6.0.
    const ZoomAnimator animator({click(5.0, 960, 540, 1.0, 2.0)}, hd);
    EXPECT_DOUBLE_EQ(animator.keyframe(5.09).scale, 2.0);
    EXPECT_LT(animator.keyframe(5.2).scale, 2.0);
    EXPECT_NEAR(animator.keyframe(6.0).scale, 1.0, 1e-9);
}

TEST(ZoomAnimator, CentreIsClampedInsideTheFrame) {
    const ZoomAnimator animator({click(5.0, 0, 0), click(20.0, 1920, 1080)}, hd);
    EXPECT_EQ(animator.keyframe(5.0), (ZoomKeyframe{2, 480, 270}));
    EXPECT_EQ(animator.keyframe(20.0), (ZoomKeyframe{2, 1440, 810}));
}

TEST(ZoomAnimator, TieKeepsTheEarlierClickInTheList) {
    const ZoomAnimator animator({click(5.0, 600, 500), click(5.0, 1300, 500)}, hd);
    EXPECT_DOUBLE_EQ(animator.keyframe(5.0).centerX, 600);
    const ZoomAnimator reversed({click(5.0, 1300, 500), click(5.0, 600, 500)}, hd);
    EXPECT_DOUBLE_EQ(reversed.keyframe(5.0).centerX, 1300);
}

TEST(ZoomAnimator, IntermediateBoundsAreStrictBeforeAndInclusiveAfter) {
    const ZoomAnimator animator({click(5.0, 500, 500, 1.5), click(6.5, 900, 500), click(5.0, 700, 500)}, hd);
    ASSERT_EQ(animator.intermediates(0).size(), 1u);
    EXPECT_DOUBLE_EQ(animator.intermediates(0)[0].timestamp, 6.5);
}

TEST(ZoomAnimator, PansThroughIntermediatesAndZoomsOutFromTheLast) {
    // Leader at 5 s with endOffset 3; intermediates at 6 s and 7 s; tail after the last is 1 s.
    const ZoomAnimator animator(
        {click(5.0, 600, 400, 3.0, 2.0), click(6.0, 1000, 400, 0.05, 2.0), click(7.0, 1000, 700, 0.05, 2.0)},
        hd);
    EXPECT_EQ(animator.keyframe(4.9), (ZoomKeyframe{animator.keyframe(4.9).scale, 600, 400}));
    const ZoomKeyframe halfway = animator.keyframe(5.5);
    EXPECT_DOUBLE_EQ(halfway.scale, 2.0);
    EXPECT_NEAR(halfway.centerX, 800, 1e-9); // ease-in-out is 0.5 at the middle of a leg
    EXPECT_EQ(animator.keyframe(6.0), (ZoomKeyframe{2, 1000, 400}));
    EXPECT_EQ(animator.keyframe(7.0), (ZoomKeyframe{2, 1000, 700}));
    // Tail 1 s: zoom-out 0.9 s starting 0.1 s after the last intermediate.
    EXPECT_DOUBLE_EQ(animator.keyframe(7.09).scale, 2.0);
    const ZoomKeyframe out = animator.keyframe(7.5);
    EXPECT_LT(out.scale, 2.0);
    EXPECT_DOUBLE_EQ(out.centerX, 1000);
    EXPECT_NEAR(animator.keyframe(8.0).scale, 1.0, 1e-9);
}

TEST(ZoomAnimator, ZoomLevelOfOneNeverMovesTheCamera) {
    const ZoomAnimator animator({click(5.0, 100, 100, 1.5, 1.0)}, hd);
    EXPECT_EQ(animator.keyframe(5.0), (ZoomKeyframe{1, 960, 540}));
}

TEST(ZoomAnimator, ZeroLengthZoomOutDoesNotCountAtItsInstant) {
    const ZoomAnimator animator({click(5.0, 100, 100, 0.0, 2.0)}, hd);
    EXPECT_EQ(animator.keyframe(5.0), (ZoomKeyframe{1, 960, 540}));
}

// The camera as first written: every click's intermediates listed by comparing it with every
// other click, each pan path walked leg by leg. Quadratic, but plainly what is meant; the
// animator must give exactly its keyframes.
class ReferenceAnimator {
  public:
    ReferenceAnimator(std::vector<ClickEvent> clicks, ZoomAnimator::Size size)
        : clicks_(std::move(clicks)), size_(size), mids_(clicks_.size()) {
        for (std::size_t i = 0; i < clicks_.size(); ++i)
            for (const auto& d : clicks_)
                if (d.id != clicks_[i].id && clicks_[i].timestamp < d.timestamp &&
                    d.timestamp <= clicks_[i].timestamp + clicks_[i].endOffset)
                    mids_[i].push_back(d);
    }

    const std::vector<ClickEvent>& intermediates(std::size_t i) const { return mids_[i]; }

    ZoomKeyframe keyframe(double time) const {
        ZoomKeyframe best{1.0, size_.width * 0.5, size_.height * 0.5};
        for (std::size_t i = 0; i < clicks_.size(); ++i) {
            const auto s = scaleAt(i, time);
            if (!s || !(*s > best.scale)) continue;
            const auto pan = panCenter(i, time, *s);
            best = pan ? *pan : clamped(clicks_[i].x, clicks_[i].y, *s);
        }
        return best;
    }

  private:
    static double ease(double p) {
        if (p < 0.5) return 4 * p * p * p;
        const double f = 2 * p - 2;
        return 0.5 * f * f * f + 1;
    }
    ZoomKeyframe clamped(double x, double y, double scale) const {
        const double halfW = (size_.width / scale) * 0.5;
        const double halfH = (size_.height / scale) * 0.5;
        return {scale, std::max(halfW, std::min(x, size_.width - halfW)),
                std::max(halfH, std::min(y, size_.height - halfH))};
    }
    std::optional<double> scaleAt(std::size_t index, double time) const {
        const ClickEvent& c = clicks_[index];
        const double so = c.startOffset, eo = c.endOffset, z = c.zoomLevel, t0 = c.timestamp;
        const double lead = 0.25 * so;
        const double zoomIn = 0.75 * so;
        double zoomOut = 0, hold = 0;
        if (const auto& mids = mids_[index]; !mids.empty()) {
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
        if (local - lead < zoomIn) return (z - 1) * ease((local - lead) / zoomIn) + 1;
        if (local - lead < zoomIn + hold) return z;
        const double q = ((local - lead - zoomIn) - hold) / zoomOut - 1;
        const double s = z + (q * q * q + 1) * (1 - z);
        if (std::isnan(s)) return std::nullopt;
        return s;
    }
    std::optional<ZoomKeyframe> panCenter(std::size_t index, double time, double scale) const {
        const auto& mids = mids_[index];
        if (mids.empty()) return std::nullopt;
        const ClickEvent& first = clicks_[index];
        if (time < first.timestamp) return clamped(first.x, first.y, scale);
        const ClickEvent* prev = &first;
        for (const auto& next : mids) {
            if (prev->timestamp <= time && time <= next.timestamp) {
                const double dt = next.timestamp - prev->timestamp;
                const double e = dt <= 0 ? 1.0 : ease((time - prev->timestamp) / dt);
                const ZoomKeyframe a = clamped(prev->x, prev->y, scale);
                const ZoomKeyframe b = clamped(next.x, next.y, scale);
                return ZoomKeyframe{scale, a.centerX + (b.centerX - a.centerX) * e,
                                    a.centerY + (b.centerY - a.centerY) * e};
            }
            prev = &next;
        }
        return clamped(mids.back().x, mids.back().y, scale);
    }

    std::vector<ClickEvent> clicks_;
    ZoomAnimator::Size size_;
    std::vector<std::vector<ClickEvent>> mids_;
};

bool sameBits(const ZoomKeyframe& a, const ZoomKeyframe& b) {
    return std::bit_cast<std::uint64_t>(a.scale) == std::bit_cast<std::uint64_t>(b.scale) &&
           std::bit_cast<std::uint64_t>(a.centerX) == std::bit_cast<std::uint64_t>(b.centerX) &&
           std::bit_cast<std::uint64_t>(a.centerY) == std::bit_cast<std::uint64_t>(b.centerY);
}

// Random lists: dense runs of clicks with ties in time, lists in time order and shuffled, ids that
// sometimes repeat, offsets of zero or below, and now and then a value that is not finite.
TEST(ZoomAnimator, GivesExactlyTheKeyframesOfTheQuadraticReference) {
    std::mt19937 rng(20261219);
    const auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    const auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    for (int round = 0; round < 400; ++round) {
        const int count = std::uniform_int_distribution<int>(0, 70)(rng);
        const double grid = chance(0.5) ? 0.25 : 0.0;
        const bool repeatIds = chance(0.25), oddValues = chance(0.1);
        std::vector<ClickEvent> clicks;
        for (int i = 0; i < count; ++i) {
            ClickEvent c = click(uniform(0, 8), uniform(-100, 2100), uniform(-100, 1200), uniform(-0.5, 4),
                                 uniform(0.5, 3.5), chance(0.1) ? 0.0 : uniform(0, 2));
            if (grid > 0) c.timestamp = std::round(c.timestamp / grid) * grid;
            if (chance(0.1)) c.endOffset = 0;
            if (repeatIds && i > 0 && chance(0.3))
                c.id = clicks[std::uniform_int_distribution<std::size_t>(0, clicks.size() - 1)(rng)].id;
            if (oddValues && chance(0.1)) c.timestamp = std::numeric_limits<double>::quiet_NaN();
            if (oddValues && chance(0.1)) c.endOffset = std::numeric_limits<double>::infinity();
            clicks.push_back(c);
        }
        if (chance(0.5))
            std::stable_sort(clicks.begin(), clicks.end(), [](const ClickEvent& a, const ClickEvent& b) {
                return a.timestamp < b.timestamp;
            });

        const ReferenceAnimator reference(clicks, hd);
        const ZoomAnimator animator(clicks, hd);
        for (std::size_t i = 0; i < clicks.size(); ++i)
            ASSERT_EQ(animator.intermediates(i), reference.intermediates(i))
                << "round " << round << " click " << i;
        std::vector<double> times;
        for (double t = -1; t < 14; t += 0.01)
            times.push_back(t);
        for (const ClickEvent& c : clicks)
            for (double t : {c.timestamp, c.timestamp - c.startOffset, c.timestamp + c.endOffset})
                times.insert(times.end(), {t, std::nextafter(t, -INFINITY), std::nextafter(t, INFINITY)});
        for (const double t : times)
            ASSERT_TRUE(sameBits(animator.keyframe(t), reference.keyframe(t)))
                << "round " << round << " t " << t;
    }
}

} // namespace
} // namespace tamrix
