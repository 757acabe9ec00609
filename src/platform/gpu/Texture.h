#pragma once

#include "platform/gpu/GlHandle.h"

#include <cstdint>

namespace gpu {

// An immutable-size 8-bit four-channel texture without mipmaps. The bytes go in and come out in
// memory order, row 0 first, so a texture may hold BGRA as well as RGBA pixels.
class Texture {
  public:
    // Throws GpuError when the storage can't be made (size beyond the GPU's limit, no memory).
    static Texture create(int width, int height);

    // Replaces every pixel; `strideBytes` is the distance between rows and a multiple of 4.
    void upload(const uint8_t* pixels, int strideBytes);

    int width() const { return width_; }
    int height() const { return height_; }
    GLuint id() const { return handle_.id(); }

  private:
    Texture(TextureHandle handle, int width, int height);

    TextureHandle handle_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace gpu
