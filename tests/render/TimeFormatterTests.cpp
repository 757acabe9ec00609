#include "render/TimeFormatter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tamrix {
namespace {

TEST(TimeFormatter, FormatsMinutesAndSecondsTruncated) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"}, {59.9, "00:59"}, {61, "01:01"}, {3600, "60:00"}, {6000, "100:00"}, {0.999, "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatTime(c.seconds), c.text) << c.seconds;
}

TEST(TimeFormatter, OutOfRangeTimesDoNotOverflow) {
    EXPECT_EQ(formatTime(std::nan("")), "00:00");
    EXPECT_EQ(formatTime(std::numeric_limits<double>::infinity()), "00:00");
    EXPECT_EQ(formatTime(-5), "00:00");
    EXPECT_EQ(formatTime(1e300), "00:00");
}

} // namespace
} // namespace tamrix
