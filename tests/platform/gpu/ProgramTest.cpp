#include "platform/gpu/Program.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/GpuError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
layout(std140) uniform Block { vec4 color; };
out vec4 fragColor;
void main() { fragColor = color; }
)";

class ProgramTest : public ::testing::Test {
  protected:
    std::unique_ptr<gpu::Context> context_ = gpu::Context::create();
    gpu::Context::CurrentScope scope_{*context_};
};

TEST_F(ProgramTest, LinksAndFindsItsBlock) {
    const auto program = gpu::Program::link("solid", kVertex, kFragment);
    EXPECT_NE(program.id(), 0u);
    EXPECT_TRUE(program.bindUniformBlock("Block", 0));
    EXPECT_FALSE(program.bindUniformBlock("Missing", 0));
    EXPECT_FALSE(program.bindSampler("image", 0));
}

TEST_F(ProgramTest, CompileAndLinkErrorsNameTheProgramAndCarryTheLog) {
    try {
        gpu::Program::link("broken_fragment", kVertex, "#version 300 es\nvoid main() { oops; }\n");
        FAIL() << "a broken shader linked";
    } catch (const gpu::GpuError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("fragment shader of broken_fragment does not compile"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("oops"));
    }
    // Each stage compiles on its own, but the fragment stage reads an output the vertex stage lacks.
    const char* needsVarying = "#version 300 es\nprecision mediump float;\nin vec2 uv;\nout vec4 c;\n"
                               "void main() { c = vec4(uv, 0.0, 1.0); }\n";
    EXPECT_THROW(gpu::Program::link("unlinked", kVertex, needsVarying), gpu::GpuError);
}

} // namespace
