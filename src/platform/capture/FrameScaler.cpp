#include "platform/capture/FrameScaler.h"

#include "platform/capture/CaptureError.h"
#include "platform/media/BgraToYuv420.h"

namespace capture {

namespace {

bool fitsByCropping(int source, int target) {
    return source >= target && source - target <= 1;
}

} // namespace

void FrameScaler::convert(const ImageView& source, bool opaque, media::PixelBuffer& frame) {
    if (frame.format() == media::PixelFormat::yuv420) return convertToYuv(source, frame);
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

void FrameScaler::convertToYuv(const ImageView& source, media::PixelBuffer& frame) {
    const ImageView* pixels = &source;
    ImageView scaled;
    if (!fitsByCropping(source.width, frame.width()) || !fitsByCropping(source.height, frame.height())) {
        if (!scaled_ || scaled_->width() != frame.width() || scaled_->height() != frame.height())
            scaled_ = std::make_unique<media::PixelBuffer>(frame.width(), frame.height());
        scaled = ImageView{scaled_->data(), scaled_->width(), scaled_->height(), scaled_->stride()};
        convert(source, false, *scaled_); // the fourth byte plays no part in the colours
        pixels = &scaled;
    }
    media::Yuv420Planes planes{{frame.planeData(0), frame.planeData(1), frame.planeData(2)},
                               {frame.planeStride(0), frame.planeStride(1), frame.planeStride(2)}};
    media::convertBgraToYuv420(pixels->data, pixels->stride, frame.width(), frame.height(), planes);
}

} // namespace capture
