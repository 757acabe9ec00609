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
    // Copies the rectangle (in rows from row 0) to the same place of `target`, which stays bound for
    // drawing. A copy between targets of one format is a plain memory copy for a software rasteriser,
    // where a draw of the same pixels is not; the scissor test must be off, as it would clip the copy.
    void copyTo(const Framebuffer& target, int x, int y, int width, int height) const;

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
