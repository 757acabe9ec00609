#include "ComposedFrames.h"

#include "platform/media/VideoCompositionOutput.h"

#include <cstdlib>

namespace tamrix::testing {

ComposedFrames
readComposedFrames(std::shared_ptr<const media::Asset> asset, const media::AssetTrack& videoTrack,
                   media::VideoComposition composition,
                   const std::function<void(const std::shared_ptr<media::VideoCompositor>&)>& configure) {
    media::AssetReader reader(asset);
    auto output = std::make_shared<media::VideoCompositionOutput>(std::vector<media::AssetTrack>{videoTrack},
                                                                  std::move(composition));
    reader.addOutput(output);
    if (configure) configure(output->compositor());
    ComposedFrames result;
    reader.startReading();
    while (auto sample = output->copyNextSampleBuffer())
        result.frames.push_back(std::move(*sample));
    result.status = reader.status();
    result.error = reader.error();
    return result;
}

std::array<int, 4> pixelAt(const media::PixelBuffer& buffer, int x, int y) {
    const uint8_t* p = buffer.data() + static_cast<std::ptrdiff_t>(y) * buffer.stride() + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

bool isNear(std::array<int, 4> bgra, int red, int green, int blue, int tolerance) {
    return std::abs(bgra[2] - red) <= tolerance && std::abs(bgra[1] - green) <= tolerance &&
           std::abs(bgra[0] - blue) <= tolerance;
}

} // namespace tamrix::testing
