#include "platform/gpu/Context.h"

#include "platform/gpu/Framebuffer.h"
#include "platform/gpu/GpuError.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

std::array<uint8_t, 4> clearAndReadPixel(float red, float green, float blue) {
    auto target = gpu::Framebuffer::create(2, 2);
    target.bind();
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::array<uint8_t, 16> pixels{};
    target.read(pixels.data(), 8);
    return {pixels[0], pixels[1], pixels[2], pixels[3]};
}

TEST(Context, IsOpenGlEsThreeAndDrawsOffscreen) {
    auto context = gpu::Context::create();
    ASSERT_TRUE(context);
    EXPECT_FALSE(context->rendererName().empty());
    gpu::Context::CurrentScope scope(*context);
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
    const auto pixel = clearAndReadPixel(1.0f, 0.0f, 1.0f);
    EXPECT_EQ(pixel, (std::array<uint8_t, 4>{255, 0, 255, 255}));
}

TEST(Context, ScopesPutBackWhatWasCurrent) {
    auto outer = gpu::Context::create();
    auto inner = gpu::Context::create();
    EXPECT_FALSE(outer->isCurrent());
    {
        gpu::Context::CurrentScope outerScope(*outer);
        EXPECT_TRUE(outer->isCurrent());
        {
            gpu::Context::CurrentScope innerScope(*inner);
            EXPECT_TRUE(inner->isCurrent());
            gpu::Context::CurrentScope nested(*inner);
            EXPECT_TRUE(inner->isCurrent());
        }
        EXPECT_TRUE(outer->isCurrent());
    }
    EXPECT_FALSE(outer->isCurrent());
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

TEST(Context, MovesBetweenThreadsFrameByFrame) {
    auto context = gpu::Context::create();
    {
        gpu::Context::CurrentScope scope(*context);
        EXPECT_EQ(clearAndReadPixel(0.0f, 1.0f, 0.0f)[1], 255);
    }
    std::array<uint8_t, 4> fromWorker{};
    std::string error;
    std::thread worker([&] {
        try {
            gpu::Context::CurrentScope scope(*context);
            fromWorker = clearAndReadPixel(0.0f, 0.0f, 1.0f);
        } catch (const gpu::GpuError& e) {
            error = e.what();
        }
    });
    worker.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(fromWorker, (std::array<uint8_t, 4>{0, 0, 255, 255}));
}

} // namespace
