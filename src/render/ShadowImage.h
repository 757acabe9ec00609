#pragma once

#include "render/ShadowCacheKey.h"

#include <QImage>
#include <optional>

namespace tamrix {

// The drop shadow behind the inset video, canvas-sized (premultiplied ARGB32, top row first): the
// rounded rectangle in opaque black over its shadow, which falls 10 pixels down, blurred by 30
// (a Gaussian of sigma 15) in black at alpha 0.5. Nothing when the canvas is empty.
std::optional<QImage> makeShadowImage(const ShadowCacheKey& key);

} // namespace tamrix
