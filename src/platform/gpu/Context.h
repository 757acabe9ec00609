#pragma once

#include <EGL/egl.h>
#include <memory>
#include <string>
#include <string_view>

namespace gpu {

// An OpenGL ES 3 context of its own, with no window surface: everything draws into framebuffers
// that the caller makes. The display is opened once per process and shared by every context.
class Context {
  public:
    enum class Platform {
        device,         // an EGL device, a hardware one when the machine has one
        surfaceless,    // Mesa's surfaceless platform (software rendering when there is no GPU)
        defaultDisplay, // whatever EGL_DEFAULT_DISPLAY gives
    };

    // Throws GpuError with EGL's own error code when no context can be made.
    static std::unique_ptr<Context> create();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Platform platform() const { return platform_; }
    // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const { return rendererName_; }
    // Whether GL_EXTENSIONS holds `name`.
    bool hasGlExtension(std::string_view name) const;

    // Makes the context current on the calling thread for the scope's lifetime and then puts back
    // whatever was current before, so a frame can be drawn from any thread that asks for one.
    class CurrentScope {
      public:
        explicit CurrentScope(const Context& context); // throws GpuError
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

      private:
        EGLDisplay display_;
        EGLenum previousApi_;
        EGLDisplay previousDisplay_;
        EGLContext previousContext_;
        EGLSurface previousDraw_;
        EGLSurface previousRead_;
        bool switched_ = false;
    };

    // True when this context is current on the calling thread.
    bool isCurrent() const;

  private:
    Context(EGLDisplay display, EGLContext context, Platform platform);

    EGLDisplay display_;
    EGLContext context_;
    Platform platform_;
    std::string rendererName_;
    std::string glExtensions_;
};

} // namespace gpu
