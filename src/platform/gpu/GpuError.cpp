#include "platform/gpu/GpuError.h"

#include <cstdio>

namespace gpu {
namespace {

std::string withCode(const char* name, unsigned code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", code);
    return std::string(name) + " (" + hex + ")";
}

} // namespace

std::string eglErrorText(EGLint code) {
    switch (code) {
    case EGL_SUCCESS:
        return withCode("EGL_SUCCESS", code);
    case EGL_NOT_INITIALIZED:
        return withCode("EGL_NOT_INITIALIZED", code);
    case EGL_BAD_ACCESS:
        return withCode("EGL_BAD_ACCESS", code);
    case EGL_BAD_ALLOC:
        return withCode("EGL_BAD_ALLOC", code);
    case EGL_BAD_ATTRIBUTE:
        return withCode("EGL_BAD_ATTRIBUTE", code);
    case EGL_BAD_CONFIG:
        return withCode("EGL_BAD_CONFIG", code);
    case EGL_BAD_CONTEXT:
        return withCode("EGL_BAD_CONTEXT", code);
    case EGL_BAD_CURRENT_SURFACE:
        return withCode("EGL_BAD_CURRENT_SURFACE", code);
    case EGL_BAD_DISPLAY:
        return withCode("EGL_BAD_DISPLAY", code);
    case EGL_BAD_MATCH:
        return withCode("EGL_BAD_MATCH", code);
    case EGL_BAD_NATIVE_PIXMAP:
        return withCode("EGL_BAD_NATIVE_PIXMAP", code);
    case EGL_BAD_NATIVE_WINDOW:
        return withCode("EGL_BAD_NATIVE_WINDOW", code);
    case EGL_BAD_PARAMETER:
        return withCode("EGL_BAD_PARAMETER", code);
    case EGL_BAD_SURFACE:
        return withCode("EGL_BAD_SURFACE", code);
    case EGL_CONTEXT_LOST:
        return withCode("EGL_CONTEXT_LOST", code);
    default:
        return withCode("EGL error", static_cast<unsigned>(code));
    }
}

std::string glErrorText(GLenum code) {
    switch (code) {
    case GL_NO_ERROR:
        return withCode("GL_NO_ERROR", code);
    case GL_INVALID_ENUM:
        return withCode("GL_INVALID_ENUM", code);
    case GL_INVALID_VALUE:
        return withCode("GL_INVALID_VALUE", code);
    case GL_INVALID_OPERATION:
        return withCode("GL_INVALID_OPERATION", code);
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return withCode("GL_INVALID_FRAMEBUFFER_OPERATION", code);
    case GL_OUT_OF_MEMORY:
        return withCode("GL_OUT_OF_MEMORY", code);
    default:
        return withCode("GL error", code);
    }
}

void throwIfGlError(const char* what) {
    const GLenum code = glGetError();
    if (code != GL_NO_ERROR) throw GpuError(std::string(what) + ": " + glErrorText(code));
}

} // namespace gpu
