#include "editor/PlayerFrameImage.h"

#include "platform/media/SampleBuffer.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

void fill(media::PixelBuffer& buffer, uint8_t b, uint8_t g, uint8_t r) {
    for (int y = 0; y < buffer.height(); ++y) {
        uint8_t* row = buffer.data() + static_cast<ptrdiff_t>(y) * buffer.stride();
        for (int x = 0; x < buffer.width(); ++x) {
            row[4 * x] = b;
            row[4 * x + 1] = g;
            row[4 * x + 2] = r;
            row[4 * x + 3] = 255;
        }
    }
}

// The image is a view of the pooled frame: same pixels, and the frame stays out of the pool for as long
// as any copy of the image lives, even once the sample that brought it is gone.
TEST(PlayerFrameImageTest, SharesTheFramesMemoryAndKeepsItAliveUntilQtIsDone) {
    media::PixelBufferPool pool(3, 2); // rows padded well past 3 pixels
    auto frame = pool.acquire();
    fill(*frame, 0x10, 0x20, 0xF0);
    frame->data()[frame->stride() + 4 * 2 + 1] = 0x99; // the last pixel of the second row
    const uint8_t* pixels = frame->data();
    const int stride = frame->stride();
    std::weak_ptr<media::PixelBuffer> watch = frame;
    auto sample = media::SampleBuffer::makeVideo(std::move(frame), media::Time::zero());

    QImage image = playerFrameImage(sample.video);
    sample = {};
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.constBits(), pixels);
    EXPECT_EQ(image.bytesPerLine(), stride);
    EXPECT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0xF0, 0x20, 0x10));
    EXPECT_EQ(image.pixel(2, 1), qRgb(0xF0, 0x99, 0x10));
    EXPECT_FALSE(watch.expired());

    QImage copy = image;
    image = QImage();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(copy.constBits(), pixels);
    copy = QImage();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(pool.acquire()->data(), pixels); // back in the pool, reused
}

TEST(PlayerFrameImageTest, NoImageForAFrameThatIsNotBgra) {
    EXPECT_TRUE(playerFrameImage(nullptr).isNull());
    auto yuv = media::PixelBuffer::make(4, 2, media::PixelFormat::yuv420);
    std::weak_ptr<media::PixelBuffer> watch = yuv;
    EXPECT_TRUE(playerFrameImage(std::move(yuv)).isNull());
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace tamrix
