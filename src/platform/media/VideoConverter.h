#pragma once

#include "platform/media/FfmpegHandles.h"
#include "platform/media/PixelBuffer.h"

namespace media {

// Turns pixel buffers of any size and format into the encoder's 4:2:0 frames (BT.709, limited range).
// yuv420 buffers of the encoder's size are lent to it without a copy; BGRA ones of that size take a
// direct conversion; others are scaled by swscale, in slices on several threads for large frames. The
// output frame is reused, so steady-state conversion allocates no pictures.
class VideoConverter {
  public:
    VideoConverter(int width, int height);

    // The returned frame stays valid until the next call.
    AVFrame& convert(const PixelBufferRef& buffer);

  private:
    void prepareScaler(int sourceWidth, int sourceHeight, PixelFormat sourceFormat);
    // Points the frame at the buffer's planes; the frame keeps the buffer until it is unreferenced.
    static void lend(const PixelBufferRef& buffer, AVFrame& frame);

    int width_;
    int height_;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    PixelFormat sourceFormat_ = PixelFormat::bgra;
    SwsContextPtr scaler_;
    FramePtr source_; // a lent buffer
    FramePtr output_;
};

} // namespace media
