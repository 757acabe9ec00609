#include "render/ShaderLibrary.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Program.h"
#include "render/FragmentUniforms.h"

#include <cstddef>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(ShaderLibrary, HoldsTheSixFunctions) {
    const ShaderLibrary library = ShaderLibrary::builtIn();
    for (const char* name :
         {"vertex_passthrough", "fragment_solid_color", "fragment_texture", "fragment_rounded_rect",
          "fragment_rounded_rect_cropped", "fragment_zoom_sample"}) {
        const auto source = library.source(name);
        ASSERT_TRUE(source) << name;
        EXPECT_EQ(source->rfind("#version 300 es", 0), 0u) << name;
    }
    EXPECT_FALSE(library.source("fragment_missing"));
}

// The shaders' uniform block and the struct the renderer fills must agree byte for byte.
TEST(ShaderLibrary, UniformBlockMatchesFragmentUniforms) {
    auto context = gpu::Context::create();
    gpu::Context::CurrentScope scope(*context);
    const ShaderLibrary library = ShaderLibrary::builtIn();
    const std::pair<const char*, size_t> members[] = {
        {"color", offsetof(FragmentUniforms, color)},
        {"rectOrigin", offsetof(FragmentUniforms, rectOrigin)},
        {"rectSize", offsetof(FragmentUniforms, rectSize)},
        {"cornerRadius", offsetof(FragmentUniforms, cornerRadius)},
        {"uvOrigin", offsetof(FragmentUniforms, uvOrigin)},
        {"uvSize", offsetof(FragmentUniforms, uvSize)},
    };
    for (const char* name : {"fragment_solid_color", "fragment_rounded_rect", "fragment_rounded_rect_cropped",
                             "fragment_zoom_sample"}) {
        SCOPED_TRACE(name);
        const auto program =
            gpu::Program::link(name, *library.source("vertex_passthrough"), *library.source(name));
        const GLuint block = glGetUniformBlockIndex(program.id(), "FragmentUniforms");
        ASSERT_NE(block, GL_INVALID_INDEX);
        GLint size = 0;
        glGetActiveUniformBlockiv(program.id(), block, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        EXPECT_LE(size, static_cast<GLint>(sizeof(FragmentUniforms)));
        for (auto [member, offset] : members) {
            GLuint index = GL_INVALID_INDEX;
            glGetUniformIndices(program.id(), 1, &member, &index);
            if (index == GL_INVALID_INDEX) continue; // optimised out of this shader
            GLint glOffset = -1;
            glGetActiveUniformsiv(program.id(), 1, &index, GL_UNIFORM_OFFSET, &glOffset);
            EXPECT_EQ(glOffset, static_cast<GLint>(offset)) << member;
        }
    }
}

} // namespace
} // namespace tamrix
