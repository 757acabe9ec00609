#pragma once

#include "platform/capture/CameraSource.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace media {
class PixelBufferPool;
}

namespace capture {

class RepeatingTimer;

// A camera for tests: frames of one colour at a steady rate, stamped on MonotonicClock like a real
// camera's; or no camera at all.
class TestCameraSource : public CameraSource {
  public:
    struct Options {
        std::optional<CameraFormat> format = kMediumFormat; // none: there is no camera
        std::chrono::nanoseconds interval = std::chrono::milliseconds(33);
        uint32_t colour = 0xFF8000; // 0xRRGGBB
    };

    explicit TestCameraSource(Options options);
    TestCameraSource() : TestCameraSource(Options{}) {}
    ~TestCameraSource() override;

    bool isAvailable() override { return options_.format.has_value(); }
    CameraFormat open() override;
    void start(FrameHandler handler, media::SerialQueue& queue) override;
    void stop() override;

    // Asked for each frame's colour (0xRRGGBB) instead of the fixed one, on the camera's thread as the
    // frame is taken. Set before start().
    void setColourSource(std::function<uint32_t()> colourNow) { colourNow_ = std::move(colourNow); }

    // Frames handed to the queue so far.
    int deliveredCount() const;

  private:
    void tick();

    Options options_;
    std::function<uint32_t()> colourNow_;
    std::unique_ptr<media::PixelBufferPool> pool_;
    FrameHandler handler_;
    media::SerialQueue* queue_ = nullptr;
    std::atomic<int> delivered_{0};
    std::unique_ptr<RepeatingTimer> timer_;
};

} // namespace capture
