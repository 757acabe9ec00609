#include "model/ZoomEffectEdits.h"

#include "model/ClickNormalization.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(ZoomEffectEditsTest, CentredZoomIsInPointsOfTheRecordedArea) {
    struct Case {
        double width, height, scale, x, y;
    };
    const Case cases[] = {
        {2880, 1800, 2, 720, 450},
        {1920, 1080, 1, 960, 540},
        // A damaged project's scale must not turn the zoom into infinities.
        {1920, 1080, 0, 960, 540},
        {1920, 1080, -2, 960, 540},
        {1920, 1080, std::numeric_limits<double>::quiet_NaN(), 960, 540},
    };
    for (const Case& c : cases) {
        const ClickEvent click = makeCentredZoom(12.0, c.width, c.height, c.scale);
        EXPECT_DOUBLE_EQ(click.x, c.x) << c.width << "x" << c.height << " @" << c.scale;
        EXPECT_DOUBLE_EQ(click.y, c.y) << c.width << "x" << c.height << " @" << c.scale;
        EXPECT_EQ(click.timestamp, 12.0);
        EXPECT_FALSE(click.isRightClick);
        EXPECT_EQ(click.startOffset, 1.5);
        EXPECT_EQ(click.endOffset, 1.5);
        EXPECT_EQ(click.zoomLevel, 1.5);
    }
    EXPECT_NE(makeCentredZoom(0, 10, 10, 1).id, makeCentredZoom(0, 10, 10, 1).id);
}

TEST(ZoomEffectEditsTest, RemoveAndLevelActOnTheIdOnly) {
    ClickEvent first = makeCentredZoom(1, 100, 100, 1);
    ClickEvent second = makeCentredZoom(5, 100, 100, 1);
    ClickEvent twin = second; // a repeated id (hand-edited project)
    twin.timestamp = 9;
    std::vector<ClickEvent> clicks{first, second, twin};

    EXPECT_TRUE(setZoomLevel(clicks, second.id, 2.5));
    EXPECT_EQ(clicks[1].zoomLevel, 2.5);
    EXPECT_EQ(clicks[2].zoomLevel, 1.5) << "only the first match";
    EXPECT_FALSE(setZoomLevel(clicks, second.id, 2.5)) << "same level: no change";
    EXPECT_FALSE(setZoomLevel(clicks, Uuid::random(), 2.0));

    EXPECT_TRUE(removeZoom(clicks, second.id));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, first.id);
    EXPECT_FALSE(removeZoom(clicks, second.id));
}

} // namespace
} // namespace tamrix
