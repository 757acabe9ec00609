#pragma once

#include "platform/capture/PointerSample.h"
#include "platform/desktop/Rect.h"

#include <chrono>
#include <functional>
#include <string>

namespace media {
class SerialQueue;
}

namespace capture {

// Reads the pointer position on a timer.
class PointerSampler {
  public:
    using Handler = std::function<void(const PointerSample&)>;
    // The sampler broke while running (the X connection was lost); no sample follows.
    using ErrorHandler = std::function<void(const std::string& error)>;

    virtual ~PointerSampler() = default;
    // Runs on the queue given to start(). Set before start().
    virtual void setErrorHandler(ErrorHandler handler) = 0;
    // Samples at once and then every interval; each sample goes to the handler on the queue, which must
    // outlive stop(). origin: the capture rectangle's top-left, in the desktop's points. Throws
    // CaptureError when the sampler cannot run.
    virtual void start(desktop::Point origin, std::chrono::nanoseconds interval, Handler handler,
                       media::SerialQueue& queue) = 0;
    // No sample is handed to the queue once this returns. Safe to call when not started.
    virtual void stop() = 0;
};

} // namespace capture
