#pragma once

#include "platform/capture/PointerSample.h"
#include "platform/desktop/Rect.h"

#include <chrono>
#include <functional>

namespace media {
class SerialQueue;
}

namespace capture {

// Reads the pointer position on a timer.
class PointerSampler {
  public:
    using Handler = std::function<void(const PointerSample&)>;

    virtual ~PointerSampler() = default;
    // Samples at once and then every interval; each sample goes to the handler on the queue, which must
    // outlive stop(). origin: the capture rectangle's top-left, in the desktop's points. Throws
    // CaptureError when the sampler cannot run.
    virtual void start(desktop::Point origin, std::chrono::nanoseconds interval, Handler handler,
                       media::SerialQueue& queue) = 0;
    // No sample is handed to the queue once this returns. Safe to call when not started.
    virtual void stop() = 0;
};

} // namespace capture
