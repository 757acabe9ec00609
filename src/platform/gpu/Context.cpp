#include "platform/gpu/Context.h"

#include "platform/gpu/GpuError.h"

#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <mutex>
#include <optional>
#include <vector>

namespace gpu {
namespace {

bool hasWord(const char* list, std::string_view word) {
    if (!list) return false;
    std::string_view rest(list);
    while (!rest.empty()) {
        const auto end = rest.find(' ');
        if (rest.substr(0, end) == word) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

std::string lastEglError(const char* what) {
    return std::string(what) + ": " + eglErrorText(eglGetError());
}

struct SharedDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    Context::Platform platform = Context::Platform::defaultDisplay;
};

template <typename Fn> Fn eglFunction(const char* name) {
    return reinterpret_cast<Fn>(eglGetProcAddress(name));
}

bool initialize(EGLDisplay display) {
    if (display == EGL_NO_DISPLAY) return false;
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) return false;
    // Every context draws into framebuffers of its own, so a surfaceless context is all we need.
    if (!hasWord(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        eglTerminate(display);
        return false;
    }
    return true;
}

// EGL devices, hardware ones first: with a GPU in the machine we draw on it, and Mesa's software
// device is the fallback that also works with no display at all.
std::vector<EGLDeviceEXT> devicesHardwareFirst() {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasWord(client, "EGL_EXT_platform_device") || !hasWord(client, "EGL_EXT_device_enumeration"))
        return {};
    auto queryDevices = eglFunction<PFNEGLQUERYDEVICESEXTPROC>("eglQueryDevicesEXT");
    auto queryDeviceString = eglFunction<PFNEGLQUERYDEVICESTRINGEXTPROC>("eglQueryDeviceStringEXT");
    if (!queryDevices || !queryDeviceString) return {};
    EGLint count = 0;
    if (!queryDevices(0, nullptr, &count) || count <= 0) return {};
    std::vector<EGLDeviceEXT> all(static_cast<size_t>(count));
    if (!queryDevices(count, all.data(), &count)) return {};
    all.resize(static_cast<size_t>(count));
    std::vector<EGLDeviceEXT> hardware;
    std::vector<EGLDeviceEXT> software;
    for (EGLDeviceEXT device : all) {
        const bool isSoftware =
            hasWord(queryDeviceString(device, EGL_EXTENSIONS), "EGL_MESA_device_software");
        (isSoftware ? software : hardware).push_back(device);
    }
    hardware.insert(hardware.end(), software.begin(), software.end());
    return hardware;
}

std::optional<SharedDisplay> openDisplay() {
    auto getPlatformDisplay = eglFunction<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
    if (getPlatformDisplay) {
        for (EGLDeviceEXT device : devicesHardwareFirst()) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
            if (initialize(display)) return SharedDisplay{display, Context::Platform::device};
        }
        if (hasWord(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (initialize(display)) return SharedDisplay{display, Context::Platform::surfaceless};
        }
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (initialize(display)) return SharedDisplay{display, Context::Platform::defaultDisplay};
    return std::nullopt;
}

// The display lives for the whole process: terminating it would pull it from under every other
// context on it, since EGL does not count its initialisations.
SharedDisplay sharedDisplay() {
    static std::mutex mutex;
    static std::optional<SharedDisplay> shared;
    std::lock_guard lock(mutex);
    if (!shared) {
        shared = openDisplay();
        if (!shared) throw GpuError(lastEglError("No EGL display with OpenGL ES and surfaceless contexts"));
    }
    return *shared;
}

EGLConfig chooseConfig(EGLDisplay display) {
    if (hasWord(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context"))
        return EGL_NO_CONFIG_KHR;
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
        throw GpuError(lastEglError("No EGL config for OpenGL ES 3"));
    return config;
}

} // namespace

std::unique_ptr<Context> Context::create() {
    const SharedDisplay shared = sharedDisplay();
    if (!eglBindAPI(EGL_OPENGL_ES_API)) throw GpuError(lastEglError("eglBindAPI(EGL_OPENGL_ES_API)"));
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context =
        eglCreateContext(shared.display, chooseConfig(shared.display), EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) throw GpuError(lastEglError("eglCreateContext (OpenGL ES 3.0)"));
    std::unique_ptr<Context> result(new Context(shared.display, context, shared.platform));
    CurrentScope scope(*result);
    if (const auto* name = glGetString(GL_RENDERER))
        result->rendererName_ = reinterpret_cast<const char*>(name);
    if (const auto* list = glGetString(GL_EXTENSIONS))
        result->glExtensions_ = reinterpret_cast<const char*>(list);
    return result;
}

Context::Context(EGLDisplay display, EGLContext context, Platform platform)
    : display_(display), context_(context), platform_(platform) {}

Context::~Context() {
    eglDestroyContext(display_, context_);
}

bool Context::hasGlExtension(std::string_view name) const {
    return hasWord(glExtensions_.c_str(), name);
}

bool Context::isCurrent() const {
    const EGLenum api = eglQueryAPI();
    eglBindAPI(EGL_OPENGL_ES_API);
    const bool current = eglGetCurrentContext() == context_;
    eglBindAPI(api);
    return current;
}

Context::CurrentScope::CurrentScope(const Context& context)
    : display_(context.display_), previousApi_(eglQueryAPI()) {
    eglBindAPI(EGL_OPENGL_ES_API);
    previousDisplay_ = eglGetCurrentDisplay();
    previousContext_ = eglGetCurrentContext();
    previousDraw_ = eglGetCurrentSurface(EGL_DRAW);
    previousRead_ = eglGetCurrentSurface(EGL_READ);
    if (previousContext_ == context.context_) return; // nested: already ours
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context.context_)) {
        const std::string error = lastEglError("eglMakeCurrent");
        eglBindAPI(previousApi_);
        throw GpuError(error);
    }
    switched_ = true;
}

Context::CurrentScope::~CurrentScope() {
    if (switched_) {
        if (previousContext_ != EGL_NO_CONTEXT)
            eglMakeCurrent(previousDisplay_, previousDraw_, previousRead_, previousContext_);
        else
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglBindAPI(previousApi_);
}

} // namespace gpu
