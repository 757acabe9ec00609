#pragma once

#include "platform/media/FrameConverter.h"
#include "platform/media/StreamDecoder.h"

#include <filesystem>

namespace media {

// The frame of one video stream that shows at a source time: the latest frame at or before it (the
// first frame for times before it). Decodes forward; seeks only to go back, or forward past a key
// frame. Only the frames asked for are converted to BGRA.
class VideoFrameCursor {
  public:
    VideoFrameCursor(const std::filesystem::path& path, int streamIndex);

    // Null only when the stream holds no frame at all. Throws MediaError.
    PixelBufferRef frameAt(Time sourceTime);

  private:
    bool decodeNext();
    void restartAt(Time time);
    bool needsRestart(Time time) const;

    StreamDecoder decoder_;
    FrameConverter converter_;
    FramePtr current_;
    FramePtr next_;
    bool hasCurrent_ = false;
    bool hasNext_ = false;
    bool ended_ = false;
    // Times from here on are served by decoding forward from the current frame, as long as it is
    // the first frame since the (re)start.
    bool currentIsFirst_ = false;
    Time restartTime_ = Time::invalid(); // invalid: the top of the file
    PixelBufferRef currentBuffer_;
};

} // namespace media
