#pragma once

#include "platform/gpu/Texture.h"
#include "platform/media/PixelBuffer.h"
#include "render/PixelRect.h"

#include <QImage>
#include <optional>

namespace tamrix {

// A texture of the image's pixels as BGRA bytes with straight alpha. Throws gpu::GpuError.
gpu::Texture uploadImage(const QImage& image);

// Copies the buffer into `texture`, which is remade only when the size changes. Throws gpu::GpuError.
void uploadBuffer(std::optional<gpu::Texture>& texture, const media::PixelBuffer& buffer);

// The smallest rectangle holding every pixel that is not fully transparent; empty for none.
PixelRect opaqueBounds(const QImage& image);

} // namespace tamrix
