#pragma once

#include "platform/media/SampleBuffer.h"

#include <functional>

namespace media {
class SerialQueue;
}

namespace capture {

// The size of a camera's frames.
struct CameraFormat {
    int width = 0;
    int height = 0;

    friend bool operator==(const CameraFormat&, const CameraFormat&) = default;
};

// BGRA frames of a camera, stamped on MonotonicClock.
class CameraSource {
  public:
    using FrameHandler = std::function<void(const media::SampleBuffer& frame)>;

    // The medium size asked of a camera; it answers with this or the closest it has.
    static constexpr CameraFormat kMediumFormat{640, 480};

    virtual ~CameraSource() = default;
    // Whether there is a camera. This stands in for being granted access to one.
    virtual bool isAvailable() = 0;
    // Opens the camera at the medium size; returns the size its frames will have. Throws CaptureError
    // when there is no camera or it cannot be opened.
    virtual CameraFormat open() = 0;
    // Frames go to the handler on the queue, which must outlive stop(). Throws CaptureError.
    virtual void start(FrameHandler handler, media::SerialQueue& queue) = 0;
    // No frame is handed to the queue once this returns. Safe to call when not started.
    virtual void stop() = 0;
};

} // namespace capture
