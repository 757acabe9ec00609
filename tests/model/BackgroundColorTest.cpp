#include "model/BackgroundColor.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(BackgroundColor, HexStringRoundsHalvesAwayFromZero) {
    const std::pair<BackgroundColor, const char*> cases[] = {
        {{0.15, 0.15, 0.15}, "#262626"},
        {{1, 0, 0.5}, "#FF0080"},
        {{0, 0, 0}, "#000000"},
        {{1, 1, 1}, "#FFFFFF"},
        // Out of range, only from hand-edited files: never fails.
        {{-0.5, 0, 0}, "#000000"},
        {{1.01, 0, 0}, "#1020000"},
        {{1e300, 0, 0}, "#FFFFFFFFFFFFFFFF0000"},
    };
    for (const auto& [color, text] : cases)
        EXPECT_EQ(color.hexString(), text);
}

TEST(BackgroundColor, FromHexAcceptsOneOptionalHashAndSixDigits) {
    const BackgroundColor dodger{30 / 255.0, 144 / 255.0, 255 / 255.0};
    for (const char* text : {" #1E90FF ", "1e90ff", "\t#1e90FF\t"})
        EXPECT_EQ(BackgroundColor::fromHex(text), dodger) << text;
    for (const char* text : {"#1E90F", "##1E90FF", "#GG0000", "", "#", "#1E90FF0", "#1E 0FF", "\n#1E90FF"})
        EXPECT_FALSE(BackgroundColor::fromHex(text)) << text;
}

TEST(BackgroundColor, HexRoundTripsEveryByteValue) {
    for (int v = 0; v < 256; ++v) {
        const BackgroundColor color{v / 255.0, (255 - v) / 255.0, (v * 7 % 256) / 255.0};
        EXPECT_EQ(BackgroundColor::fromHex(color.hexString()), color);
    }
}

} // namespace
} // namespace tamrix
