#include <cstdlib>

namespace {

// Mesa's shader disk cache writes from a thread of its own that may still be busy when the leak
// checker stops the process at exit, which crashes the checker; tests compile their few shaders
// afresh instead. Set before main, so before any EGL display is opened.
const bool shaderCacheOff = [] { return setenv("MESA_SHADER_CACHE_DISABLE", "true", 1) == 0; }();

} // namespace
