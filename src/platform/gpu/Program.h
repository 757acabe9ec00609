#pragma once

#include "platform/gpu/GlHandle.h"

#include <optional>
#include <string>
#include <string_view>

namespace gpu {

// A linked vertex + fragment shader program.
class Program {
  public:
    // Compiles both stages and links them. Throws GpuError naming `name` with the compiler's or
    // the linker's log when either fails.
    static Program link(std::string_view name, std::string_view vertexSource,
                        std::string_view fragmentSource);

    GLuint id() const { return handle_.id(); }
    const std::string& name() const { return name_; }

    // Binds the uniform block `blockName` to `binding`; false when the program has no such block.
    bool bindUniformBlock(const char* blockName, GLuint binding) const;
    // Points the sampler uniform `samplerName` at texture unit `unit`; false when there is none.
    bool bindSampler(const char* samplerName, GLint unit) const;

  private:
    Program(ProgramHandle handle, std::string name);

    ProgramHandle handle_;
    std::string name_;
};

} // namespace gpu
