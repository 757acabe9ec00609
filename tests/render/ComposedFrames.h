#pragma once

#include "platform/media/Asset.h"
#include "platform/media/AssetReader.h"
#include "platform/media/SampleBuffer.h"
#include "platform/media/VideoComposition.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tamrix::testing {

struct ComposedFrames {
    std::vector<media::SampleBuffer> frames;
    media::ReaderStatus status = media::ReaderStatus::unknown;
    std::string error;
};

// Reads every frame of a video composition of `asset`, after `configure` has seen the compositor
// that the output made.
ComposedFrames
readComposedFrames(std::shared_ptr<const media::Asset> asset, const media::AssetTrack& videoTrack,
                   media::VideoComposition composition,
                   const std::function<void(const std::shared_ptr<media::VideoCompositor>&)>& configure);

// B, G, R, A of one pixel.
std::array<int, 4> pixelAt(const media::PixelBuffer& buffer, int x, int y);

// Whether a pixel is within `tolerance` of an RGB colour on every channel.
bool isNear(std::array<int, 4> bgra, int red, int green, int blue, int tolerance = 24);

} // namespace tamrix::testing
