#include "recording/SelectionDrag.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tamrix {
namespace {

struct DragCase {
    const char* name;
    desktop::Point from;
    std::vector<desktop::Point> path; // the last point is where the button comes up
    std::optional<CodableRect> delivered;
};

class SelectionDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(SelectionDragTest, DeliversTheDraggedRectangleWithEvenSides) {
    const DragCase& c = GetParam();
    SelectionDrag drag;
    drag.press(c.from);
    EXPECT_TRUE(drag.isDragging());
    for (desktop::Point p : c.path)
        drag.move(p);
    std::optional<CodableRect> got = drag.release();
    EXPECT_EQ(got, c.delivered);
    EXPECT_FALSE(drag.isDragging());
    if (!c.delivered) {
        // A too-small drag starts over from nothing.
        EXPECT_FALSE(drag.hasOrigin());
        EXPECT_EQ(drag.currentRect(), desktop::Rect{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionDragTest,
    ::testing::Values(
        DragCase{"Click", {50, 50}, {}, std::nullopt},
        DragCase{"ExactlyTenWide", {50, 50}, {{60, 100}}, std::nullopt},
        DragCase{"ExactlyTenHigh", {50, 50}, {{100, 60}}, std::nullopt},
        DragCase{"JustOverTen", {50, 50}, {{60.5, 61}}, CodableRect{50, 50, 10, 10}},
        DragCase{"OddSizesRoundDownOriginKept",
                 {10.25, 20.75},
                 {{312.15, 220.95}},
                 CodableRect{10.25, 20.75, 300, 200}},
        DragCase{
            "BottomRightToTopLeft", {312.15, 220.95}, {{10.25, 20.75}}, CodableRect{10.25, 20.75, 300, 200}},
        DragCase{"TopRightToBottomLeft", {300, 40}, {{100, 140}}, CodableRect{100, 40, 200, 100}},
        DragCase{"OnlyTheReleasePointCounts", {0, 0}, {{500, 500}, {40, 30}}, CodableRect{0, 0, 40, 30}},
        DragCase{"PastTheDisplayEdgeIsNotClamped",
                 {1800, 1000},
                 {{2000.5, 1200}},
                 CodableRect{1800, 1000, 200, 200}},
        DragCase{"BackBelowTheMinimum", {50, 50}, {{200, 200}, {55, 55}}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectionDragStateTest, MovesWithoutAPressDoNothingAndADragCanFollowAStrayClick) {
    SelectionDrag drag;
    drag.move({100, 100});
    EXPECT_EQ(drag.currentRect(), desktop::Rect{});
    EXPECT_FALSE(drag.isDragging());

    drag.press({5, 5});
    EXPECT_EQ(drag.release(), std::nullopt);
    drag.move({300, 300});
    EXPECT_EQ(drag.currentRect(), desktop::Rect{})
        << "a move after the reset must not resurrect the old origin";

    drag.press({20, 30});
    drag.move({120, 80});
    EXPECT_EQ(drag.currentRect(), (desktop::Rect{20, 30, 100, 50}));
    EXPECT_EQ(drag.release(), (CodableRect{20, 30, 100, 50}));
    EXPECT_EQ(drag.currentRect(), (desktop::Rect{20, 30, 100, 50})) << "the chosen rectangle stays drawn";
}

TEST(SelectionDragLabelTest, TextTruncatesEachSide) {
    EXPECT_EQ(SelectionDrag::sizeLabel({0, 0, 320.7, 200}), "320 x 200");
    EXPECT_EQ(SelectionDrag::sizeLabel({5, 5, 10.99, 1999.5}), "10 x 1999");
}

TEST(SelectionDragLabelTest, SitsCentredEightPointsAboveTheTopEvenOffTheDisplay) {
    // text 60 × 16: the background is 72 × 22, its bottom 8 above the rectangle, the text 3 inside it.
    EXPECT_EQ(SelectionDrag::labelLayout({100, 200, 300, 100}, 60, 16),
              (SelectionLabelLayout{{214, 170, 72, 22}, {220, 173}}));
    SelectionLabelLayout atTop = SelectionDrag::labelLayout({0, 4, 100, 50}, 40, 16);
    EXPECT_LT(atTop.background.y, 0) << "the label is not moved back onto the display";
    EXPECT_EQ(atTop.background.maxY(), -4);
}

} // namespace
} // namespace tamrix
