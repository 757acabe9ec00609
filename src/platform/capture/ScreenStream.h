#pragma once

#include "platform/media/SampleBuffer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace media {
class SerialQueue;
}

namespace capture {

// What a delivered frame holds. A complete frame has new content; the other states come from sources
// that report them (a stream of ours delivers complete frames only).
enum class FrameStatus { complete, idle, blank, suspended, started, stopped };

// Frames of a display, an area or a window, stamped on MonotonicClock.
class ScreenStream {
  public:
    using FrameHandler = std::function<void(const media::SampleBuffer& frame, FrameStatus status)>;
    // The stream ended by itself (the window closed, the X connection broke); no frame follows.
    using StopHandler = std::function<void(const std::string& error)>;

    virtual ~ScreenStream() = default;

    // Both handlers run on the queue, which must outlive stop(). Set before start().
    virtual void setFrameHandler(FrameHandler handler, media::SerialQueue& queue) = 0;
    virtual void setStopHandler(StopHandler handler) = 0;
    // Throws CaptureError when the content cannot be captured.
    virtual void start() = 0;
    // No frame is handed to the queue once this returns; frames already queued still run.
    virtual void stop() = 0;
    // Frames left out because the handler still had the configured queue depth of frames to deal
    // with. Safe to read from any thread.
    virtual int64_t skippedFrameCount() const = 0;
};

} // namespace capture
