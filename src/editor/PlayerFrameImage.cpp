#include "editor/PlayerFrameImage.h"

namespace tamrix {

namespace {

void releaseFrame(void* info) {
    delete static_cast<media::PixelBufferRef*>(info);
}

} // namespace

QImage playerFrameImage(media::PixelBufferRef frame) {
    if (!frame || frame->format() != media::PixelFormat::bgra || frame->width() <= 0 || frame->height() <= 0)
        return {};
    uchar* bits = frame->data();
    const int width = frame->width();
    const int height = frame->height();
    const qsizetype stride = frame->stride();
    auto* keeper = new media::PixelBufferRef(std::move(frame));
    // BGRA bytes are ARGB32 words on a little-endian machine.
    return QImage(bits, width, height, stride, QImage::Format_ARGB32_Premultiplied, releaseFrame, keeper);
}

} // namespace tamrix
