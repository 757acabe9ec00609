#include "platform/media/VideoConverter.h"

#include "platform/media/BgraToYuv420.h"
#include "platform/media/MediaError.h"

#include <algorithm>
#include <memory>
#include <thread>

extern "C" {
#include <libavutil/opt.h>
}

namespace media {
namespace {

// Threads pay off only when each one gets a good share of rows.
int scalerThreads(int width, int height) {
    constexpr int kPixelsPerThread = 640 * 360;
    int wanted = std::max(1, width * height / kPixelsPerThread);
    int available = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::min({wanted, available, 8});
}

// Lends the pixel buffer to FFmpeg without copying; the reference goes when FFmpeg lets go.
void releasePixelBuffer(void* opaque, uint8_t*) {
    delete static_cast<PixelBufferRef*>(opaque);
}

void check(int result, const char* what) {
    if (result < 0) throw MediaError(std::string("Cannot ") + what + ": " + ffmpegErrorText(result));
}

} // namespace

VideoConverter::VideoConverter(int width, int height)
    : width_(width), height_(height), source_(makeFrame()), output_(makeFrame()) {
    output_->format = AV_PIX_FMT_YUV420P;
    output_->width = width;
    output_->height = height;
    output_->color_range = AVCOL_RANGE_MPEG;
    output_->colorspace = AVCOL_SPC_BT709;
    output_->color_primaries = AVCOL_PRI_BT709;
    output_->color_trc = AVCOL_TRC_BT709;
    check(av_frame_get_buffer(output_.get(), 0), "allocate a video frame");
}

void VideoConverter::prepareScaler(int sourceWidth, int sourceHeight, PixelFormat sourceFormat) {
    if (scaler_ && sourceWidth == sourceWidth_ && sourceHeight == sourceHeight_ &&
        sourceFormat == sourceFormat_)
        return;
    const bool yuv = sourceFormat == PixelFormat::yuv420;
    scaler_.reset(sws_alloc_context());
    if (!scaler_) throw MediaError("Cannot allocate a scaler: " + ffmpegErrorText(AVERROR(ENOMEM)));
    SwsContext* sws = scaler_.get();
    av_opt_set_int(sws, "srcw", sourceWidth, 0);
    av_opt_set_int(sws, "srch", sourceHeight, 0);
    av_opt_set_int(sws, "src_format", yuv ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGRA, 0);
    av_opt_set_int(sws, "dstw", width_, 0);
    av_opt_set_int(sws, "dsth", height_, 0);
    av_opt_set_int(sws, "dst_format", AV_PIX_FMT_YUV420P, 0);
    // Only frames of another size come here (a webcam frame): a smooth filter.
    av_opt_set_int(sws, "sws_flags", SWS_BICUBIC, 0);
    av_opt_set_int(sws, "threads", scalerThreads(width_, height_), 0);
    check(sws_init_context(sws, nullptr, nullptr), "set up the colour converter");
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    check(sws_setColorspaceDetails(sws, bt709, yuv ? 0 : 1, bt709, 0, 0, 1 << 16, 1 << 16),
          "set the colour matrix");
    sourceWidth_ = sourceWidth;
    sourceHeight_ = sourceHeight;
    sourceFormat_ = sourceFormat;
}

void VideoConverter::lend(const PixelBufferRef& buffer, AVFrame& frame) {
    av_frame_unref(&frame);
    const bool yuv = buffer->format() == PixelFormat::yuv420;
    frame.format = yuv ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGRA;
    frame.width = buffer->width();
    frame.height = buffer->height();
    if (yuv) {
        frame.color_range = AVCOL_RANGE_MPEG;
        frame.colorspace = AVCOL_SPC_BT709;
        frame.color_primaries = AVCOL_PRI_BT709;
        frame.color_trc = AVCOL_TRC_BT709;
    }
    for (int plane = 0; plane < buffer->planeCount(); ++plane) {
        frame.data[plane] = const_cast<uint8_t*>(static_cast<const PixelBuffer&>(*buffer).planeData(plane));
        frame.linesize[plane] = buffer->planeStride(plane);
    }
    auto lent = std::make_unique<PixelBufferRef>(buffer);
    frame.buf[0] = av_buffer_create(frame.data[0], buffer->byteCount(), releasePixelBuffer, lent.get(),
                                    AV_BUFFER_FLAG_READONLY);
    if (!frame.buf[0]) throw MediaError("Cannot wrap a pixel buffer: " + ffmpegErrorText(AVERROR(ENOMEM)));
    lent.release();
}

AVFrame& VideoConverter::convert(const PixelBufferRef& buffer) {
    const bool sameSize = buffer->width() == width_ && buffer->height() == height_;
    // Frames that are already the encoder's own go to it as they are.
    if (sameSize && buffer->format() == PixelFormat::yuv420) {
        lend(buffer, *source_);
        return *source_;
    }
    // Only copies when the encoder still holds the last picture, which it does not after sending.
    check(av_frame_make_writable(output_.get()), "reuse the video frame");
    if (sameSize) {
        const PixelBuffer& source = *buffer;
        convertBgraToYuv420(source.data(), source.stride(), width_, height_,
                            Yuv420Planes{{output_->data[0], output_->data[1], output_->data[2]},
                                         {output_->linesize[0], output_->linesize[1], output_->linesize[2]}});
        return *output_;
    }
    prepareScaler(buffer->width(), buffer->height(), buffer->format());
    lend(buffer, *source_);
    int scaled = sws_scale_frame(scaler_.get(), output_.get(), source_.get());
    av_frame_unref(source_.get());
    check(scaled, "convert a video frame");
    return *output_;
}

} // namespace media
