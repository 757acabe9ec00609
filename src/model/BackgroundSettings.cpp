#include "model/BackgroundSettings.h"

namespace tamrix {

const BackgroundImageSource* customBackgroundImage(const BackgroundSettings& settings) {
    const auto* image = std::get_if<BackgroundImageSource>(&settings.type);
    return image && !image->isBuiltIn ? image : nullptr;
}

} // namespace tamrix
