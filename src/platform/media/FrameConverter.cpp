#include "platform/media/FrameConverter.h"

#include "platform/media/MediaError.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace media {
namespace {

int swsColorSpace(int colorSpace) {
    switch (colorSpace) {
    case AVCOL_SPC_BT709:
        return SWS_CS_ITU709;
    case AVCOL_SPC_FCC:
        return SWS_CS_FCC;
    case AVCOL_SPC_SMPTE240M:
        return SWS_CS_SMPTE240M;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return SWS_CS_BT2020;
    default:
        return SWS_CS_ITU601; // also what untagged video means
    }
}

bool isFullRange(const AVFrame& frame) {
    if (frame.color_range == AVCOL_RANGE_JPEG) return true;
    switch (frame.format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
        return true;
    default:
        return false;
    }
}

} // namespace

void FrameConverter::configure(const AVFrame& frame) {
    if (scaler_ && frame.width == width_ && frame.height == height_ && frame.format == format_ &&
        frame.colorspace == colorSpace_ && frame.color_range == colorRange_)
        return;
    auto source = static_cast<AVPixelFormat>(frame.format);
    scaler_.reset(sws_getContext(frame.width, frame.height, source, frame.width, frame.height,
                                 AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler_) {
        const char* name = av_get_pix_fmt_name(source);
        throw MediaError(std::string("Cannot convert video frames of format ") + (name ? name : "unknown") +
                         " to BGRA");
    }
    const int* coefficients = sws_getCoefficients(swsColorSpace(frame.colorspace));
    sws_setColorspaceDetails(scaler_.get(), coefficients, isFullRange(frame) ? 1 : 0,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    if (!pool_ || frame.width != width_ || frame.height != height_)
        pool_ = std::make_unique<PixelBufferPool>(frame.width, frame.height);
    width_ = frame.width;
    height_ = frame.height;
    format_ = frame.format;
    colorSpace_ = frame.colorspace;
    colorRange_ = frame.color_range;
}

PixelBufferRef FrameConverter::convert(const AVFrame& frame) {
    configure(frame);
    PixelBufferRef buffer = pool_->acquire();
    uint8_t* planes[4] = {buffer->data(), nullptr, nullptr, nullptr};
    int strides[4] = {buffer->stride(), 0, 0, 0};
    sws_scale(scaler_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
    return buffer;
}

} // namespace media
