#include "model/CanvasAspectRatio.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

struct OutputSizeCase {
    CanvasAspectRatio ratio;
    CanvasSize source;
    CanvasSize expected;
};

TEST(CanvasAspectRatio, OutputSizeFitsTheSourceAndRoundsDownToEven) {
    const OutputSizeCase cases[] = {
        {CanvasAspectRatio::ratio16x9, {1920, 1080}, {1920, 1080}},
        {CanvasAspectRatio::ratio4x3, {1920, 1080}, {1920, 1440}},
        {CanvasAspectRatio::ratio1x1, {1920, 1080}, {1920, 1920}},
        {CanvasAspectRatio::ratio9x16, {1920, 1080}, {1920, 3412}},
        {CanvasAspectRatio::ratio16x9, {1440, 900}, {1600, 900}},
        {CanvasAspectRatio::ratio16x9, {1280, 800}, {1422, 800}},
        {CanvasAspectRatio::ratio1x1, {1001, 1001}, {1000, 1000}},
        {CanvasAspectRatio::ratio9x16, {1080, 1920}, {1080, 1920}},
        {CanvasAspectRatio::ratio16x9, {1000, 2000}, {3554, 2000}},
        // Auto keeps the source, odd and fractional sizes included.
        {CanvasAspectRatio::automatic, {1001, 1001}, {1001, 1001}},
        {CanvasAspectRatio::automatic, {640.5, 480.25}, {640.5, 480.25}},
    };
    for (const OutputSizeCase& c : cases) {
        const CanvasSize size = outputSize(c.ratio, c.source);
        EXPECT_EQ(size, c.expected) << rawValue(c.ratio) << " of " << c.source.width << "x" << c.source.height
                                    << " gave " << size.width << "x" << size.height;
    }
}

} // namespace
} // namespace tamrix
