#pragma once

#include "platform/media/SampleBuffer.h"

#include <functional>
#include <string>

namespace media {
class SerialQueue;
}

namespace capture {

// Blocks of interleaved float audio stamped on MonotonicClock.
class AudioSource {
  public:
    using SampleHandler = std::function<void(const media::SampleBuffer& audio)>;
    // The stream broke while running; no block follows.
    using ErrorHandler = std::function<void(const std::string& error)>;

    virtual ~AudioSource() = default;
    // Whether there is a device to record from. For the microphone this stands in for being granted
    // access: no source, no microphone.
    virtual bool isAvailable() = 0;
    // Finds the device and gets ready to record; throws CaptureError.
    virtual void open() = 0;
    // Blocks and the error go to the handlers on the queue, which must outlive stop(). Throws CaptureError.
    virtual void start(SampleHandler handler, ErrorHandler onError, media::SerialQueue& queue) = 0;
    // No block is handed to the queue once this returns. Safe to call when not started.
    virtual void stop() = 0;
};

} // namespace capture
