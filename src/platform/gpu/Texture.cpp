#include "platform/gpu/Texture.h"

#include "platform/gpu/GpuError.h"

#include <string>

namespace gpu {

Texture Texture::create(int width, int height) {
    if (width <= 0 || height <= 0)
        throw GpuError("Texture size " + std::to_string(width) + "x" + std::to_string(height) + " is empty");
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize)
        throw GpuError("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                       " exceeds the GPU's limit of " + std::to_string(maxSize));
    glGetError(); // start from a clean error state
    auto handle = TextureHandle::create();
    glBindTexture(GL_TEXTURE_2D, handle.id());
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    throwIfGlError("Texture storage");
    return Texture(std::move(handle), width, height);
}

Texture::Texture(TextureHandle handle, int width, int height)
    : handle_(std::move(handle)), width_(width), height_(height) {}

void Texture::upload(const uint8_t* pixels, int strideBytes) {
    glBindTexture(GL_TEXTURE_2D, handle_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, strideBytes / 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

} // namespace gpu
