#pragma once

#include "platform/capture/PointerSample.h"
#include "platform/desktop/Rect.h"

#include <functional>
#include <string>

namespace media {
class SerialQueue;
}

namespace capture {

// Sees left and right button presses anywhere on the desktop, except those on Tamrix's own windows.
class ClickMonitor {
  public:
    using Handler = std::function<void(const PointerPress&)>;
    // The monitor broke while running (the X connection was lost); no press follows.
    using ErrorHandler = std::function<void(const std::string& error)>;

    virtual ~ClickMonitor() = default;
    // Runs on the queue given to start(). Set before start().
    virtual void setErrorHandler(ErrorHandler handler) = 0;
    // Each press goes to the handler on the queue, which must outlive stop(). origin: the capture
    // rectangle's top-left, in the desktop's points. Throws CaptureError when presses cannot be watched.
    virtual void start(desktop::Point origin, Handler handler, media::SerialQueue& queue) = 0;
    // No press is handed to the queue once this returns. Safe to call when not started.
    virtual void stop() = 0;
};

} // namespace capture
