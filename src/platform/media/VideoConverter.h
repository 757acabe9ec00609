#pragma once

#include "platform/media/FfmpegHandles.h"
#include "platform/media/PixelBuffer.h"

namespace media {

// Converts BGRA pixel buffers of any size to the encoder's 4:2:0 frames (BT.709, limited range).
// Frames of the encoder's size take a direct conversion; others are scaled by swscale, in slices on
// several threads for large frames. The output frame is reused, so steady-state conversion
// allocates no pictures.
class VideoConverter {
  public:
    VideoConverter(int width, int height);

    // The returned frame stays valid until the next call.
    AVFrame& convert(const PixelBufferRef& buffer);

  private:
    void prepareScaler(int sourceWidth, int sourceHeight);

    int width_;
    int height_;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    SwsContextPtr scaler_;
    FramePtr source_;
    FramePtr output_;
};

} // namespace media
