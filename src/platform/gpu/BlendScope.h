#pragma once

#include <GLES3/gl3.h>

namespace gpu {

// Switches blending off for the scope's lifetime when `blend` is false; blending is on otherwise.
class BlendScope {
  public:
    explicit BlendScope(bool blend) : off_(!blend) {
        if (off_) glDisable(GL_BLEND);
    }
    ~BlendScope() {
        if (off_) glEnable(GL_BLEND);
    }
    BlendScope(const BlendScope&) = delete;
    BlendScope& operator=(const BlendScope&) = delete;

  private:
    bool off_;
};

} // namespace gpu
