#include "platform/capture/FrameScaler.h"

#include "platform/capture/CaptureError.h"

namespace capture {

namespace {

bool fitsByCropping(int source, int target) {
    return source >= target && source - target <= 1;
}

} // namespace

void FrameScaler::convert(const ImageView& source, bool opaque, media::PixelBuffer& frame) {
    ImageView target{frame.data(), frame.width(), frame.height(), frame.stride()};
    if (fitsByCropping(source.width, target.width) && fitsByCropping(source.height, target.height)) {
        copyPixels(source, 0, 0, target, 0, 0, target.width, target.height, opaque);
        return;
    }
    context_.reset(sws_getCachedContext(context_.release(), source.width, source.height, AV_PIX_FMT_BGRA,
                                        target.width, target.height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr,
                                        nullptr, nullptr));
    if (!context_) throw CaptureError("Cannot scale the captured image");
    const uint8_t* const sourcePlanes[] = {source.data};
    const int sourceStrides[] = {source.stride};
    uint8_t* const targetPlanes[] = {target.data};
    const int targetStrides[] = {target.stride};
    sws_scale(context_.get(), sourcePlanes, sourceStrides, 0, source.height, targetPlanes, targetStrides);
    if (opaque) makeOpaque(target);
}

} // namespace capture
