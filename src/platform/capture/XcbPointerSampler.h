#pragma once

#include "platform/capture/PointerSampler.h"

#include <memory>
#include <optional>
#include <string>

namespace desktop {
class XcbConnection;
}

namespace capture {

class RepeatingTimer;

// Asks the X server where the pointer is (QueryPointer) on a timer thread of its own, with an X
// connection of its own, so that a busy queue never shifts the sampling grid.
class XcbPointerSampler : public PointerSampler {
  public:
    explicit XcbPointerSampler(std::optional<std::string> displayName = std::nullopt);
    ~XcbPointerSampler() override;

    void start(desktop::Point origin, std::chrono::nanoseconds interval, Handler handler,
               media::SerialQueue& queue) override;
    void stop() override;
    void setErrorHandler(ErrorHandler handler) override { onError_ = std::move(handler); }

  private:
    void sample();

    std::optional<std::string> displayName_;
    std::unique_ptr<desktop::XcbConnection> connection_;
    desktop::Point origin_;
    double scale_ = 1.0;
    Handler handler_;
    ErrorHandler onError_;
    bool broken_ = false; // on the timer thread only
    media::SerialQueue* queue_ = nullptr;
    std::unique_ptr<RepeatingTimer> timer_;
};

} // namespace capture
