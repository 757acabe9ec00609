#include "platform/gpu/Framebuffer.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/GpuError.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class FramebufferTest : public ::testing::Test {
  protected:
    std::unique_ptr<gpu::Context> context_ = gpu::Context::create();
    gpu::Context::CurrentScope scope_{*context_};
};

// Rows keep their memory order both ways and padding between rows is neither read nor written.
TEST_F(FramebufferTest, UploadAndReadBackHonourStrideAndRowOrder) {
    constexpr int width = 5;
    constexpr int height = 3;
    constexpr int inStride = 64;
    constexpr int outStride = 32;
    std::vector<uint8_t> in(inStride * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                in[y * inStride + x * 4 + c] = static_cast<uint8_t>(y * 50 + x * 8 + c);

    auto target = gpu::Framebuffer::create(width, height);
    target.texture().upload(in.data(), inStride);
    std::vector<uint8_t> out(outStride * height, 0x11);
    target.read(out.data(), outStride);

    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < width * 4; ++i)
            ASSERT_EQ(out[y * outStride + i], in[y * inStride + i]) << "row " << y << " byte " << i;
        for (int i = width * 4; i < outStride; ++i)
            ASSERT_EQ(out[y * outStride + i], 0x11) << "row " << y;
    }
}

TEST_F(FramebufferTest, RefusesSizesItCannotHold) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    EXPECT_THROW(gpu::Framebuffer::create(0, 10), gpu::GpuError);
    EXPECT_THROW(gpu::Framebuffer::create(maxSize + 1, 4), gpu::GpuError);
    EXPECT_NO_THROW(gpu::Framebuffer::create(4, 4));
}

} // namespace
