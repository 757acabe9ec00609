#include "platform/capture/WindowIcon.h"

#include "platform/capture/XTestSupport.h"

#include <gtest/gtest.h>

namespace capture {
namespace {

// A picture of one colour, as it sits in the property.
std::vector<uint32_t> picture(uint32_t width, uint32_t height, uint32_t argb) {
    std::vector<uint32_t> values{width, height};
    values.insert(values.end(), size_t{width} * height, argb);
    return values;
}

std::vector<uint32_t> join(std::initializer_list<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(WindowIconTest, PicksTheSmallestPictureThatReachesTheSizeElseTheLargest) {
    const auto icons = join({picture(16, 16, 16), picture(64, 64, 64), picture(48, 48, 48)});
    struct Case {
        uint32_t side;
        uint32_t expectedWidth;
    };
    for (const Case& c : std::vector<Case>{{32, 48}, {48, 48}, {8, 16}, {100, 64}}) {
        std::optional<WindowIcon> icon = chooseWindowIcon(icons, c.side);
        ASSERT_TRUE(icon) << c.side;
        EXPECT_EQ(icon->width, c.expectedWidth) << c.side;
        EXPECT_EQ(icon->argb.size(), size_t{c.expectedWidth} * c.expectedWidth);
        EXPECT_EQ(icon->argb.front(), c.expectedWidth) << "the pixels of the chosen picture";
    }
}

TEST(WindowIconTest, AValueThatLiesAboutItsSizeYieldsOnlyTheWholePicturesBeforeIt) {
    const auto whole = picture(2, 3, 0xffabcdef);
    struct Case {
        const char* name;
        std::vector<uint32_t> property;
        std::optional<uint32_t> expectedWidth;
    };
    std::vector<uint32_t> truncated = picture(32, 32, 1);
    truncated.resize(truncated.size() - 1);
    const std::vector<Case> cases = {
        {"Empty", {}, std::nullopt},
        {"OnlyAWidth", {16}, std::nullopt},
        {"Truncated", truncated, std::nullopt},
        {"HugeClaim", {0xffffffff, 0xffffffff, 1, 2, 3}, std::nullopt},
        {"OverflowingProduct", {0x10000, 0x10000, 1}, std::nullopt},
        {"ZeroSide", {0, 5}, std::nullopt},
        {"WholeThenTruncated", join({whole, truncated}), 2u},
        {"WholeThenGarbage", join({whole, {7}}), 2u},
    };
    for (const Case& c : cases) {
        std::optional<WindowIcon> icon = chooseWindowIcon(c.property, 32);
        EXPECT_EQ(icon ? std::optional(icon->width) : std::nullopt, c.expectedWidth) << c.name;
    }
}

TEST(WindowIconTest, ReadsTheIconAWindowSets) {
    std::unique_ptr<desktop::XcbConnection> connection;
    TAMRIX_OPEN_DISPLAY_OR_SKIP(connection);
    testing::TestWindow window(*connection, testing::TestWindow::otherApp({10, 10, 200, 150}, 0x336699));
    EXPECT_EQ(readWindowIcon(*connection, window.id(), 32), std::nullopt);
    const auto value = join({picture(16, 16, 0xffff0000), picture(32, 32, 0x8000ff00)});
    xcb_change_property(connection->get(), XCB_PROP_MODE_REPLACE, window.id(),
                        connection->atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 32,
                        static_cast<uint32_t>(value.size()), value.data());
    testing::sync(*connection);
    std::optional<WindowIcon> icon = readWindowIcon(*connection, window.id(), 32);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 32u);
    EXPECT_EQ(icon->argb[0], 0x8000ff00u);
}

} // namespace
} // namespace capture
