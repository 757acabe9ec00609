#pragma once

#include "platform/gpu/GlHandle.h"
#include "platform/gpu/Texture.h"

namespace gpu {

// An offscreen render target: a framebuffer with one colour texture of its own.
class Framebuffer {
  public:
    // Throws GpuError when the texture can't be made or the framebuffer is incomplete.
    static Framebuffer create(int width, int height);

    // Binds it for drawing and sets the viewport to the whole target.
    void bind() const;
    // Reads every pixel back in memory order, row 0 first, `strideBytes` apart (a multiple of 4).
    void read(uint8_t* pixels, int strideBytes) const;

    const Texture& texture() const { return texture_; }
    Texture& texture() { return texture_; }
    int width() const { return texture_.width(); }
    int height() const { return texture_.height(); }

  private:
    Framebuffer(FramebufferHandle handle, Texture texture);

    FramebufferHandle handle_;
    Texture texture_;
};

} // namespace gpu
