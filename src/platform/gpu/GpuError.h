#pragma once

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <stdexcept>
#include <string>

namespace gpu {

// A failure of EGL or GL, carrying the library's own code name or info log.
class GpuError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "EGL_BAD_ALLOC (0x3003)" and the like.
std::string eglErrorText(EGLint code);
// "GL_OUT_OF_MEMORY (0x0505)" and the like.
std::string glErrorText(GLenum code);

// Throws GpuError naming `what` and the pending GL error, if there is one.
void throwIfGlError(const char* what);

} // namespace gpu
