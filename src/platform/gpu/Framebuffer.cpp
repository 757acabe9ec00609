#include "platform/gpu/Framebuffer.h"

#include "platform/gpu/GpuError.h"

#include <cstdio>

namespace gpu {

Framebuffer Framebuffer::create(int width, int height) {
    Texture texture = Texture::create(width, height);
    auto handle = FramebufferHandle::create();
    glBindFramebuffer(GL_FRAMEBUFFER, handle.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", status);
        throw GpuError(std::string("Framebuffer incomplete (") + code + ")");
    }
    return Framebuffer(std::move(handle), std::move(texture));
}

Framebuffer::Framebuffer(FramebufferHandle handle, Texture texture)
    : handle_(std::move(handle)), texture_(std::move(texture)) {}

void Framebuffer::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, handle_.id());
    glViewport(0, 0, width(), height());
}

void Framebuffer::copyTo(const Framebuffer& target, int x, int y, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, handle_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.handle_.id());
    glBlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void Framebuffer::read(uint8_t* pixels, int strideBytes) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, handle_.id());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, strideBytes / 4);
    glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

} // namespace gpu
