#pragma once

#include "platform/capture/ContentFilter.h"
#include "platform/capture/FrameScaler.h"
#include "platform/capture/ScreenStream.h"
#include "platform/capture/StreamConfiguration.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace desktop {
class XcbConnection;
}
namespace media {
class PixelBufferPool;
}

namespace capture {

class RepeatingTimer;
class ScreenGrabber;

// A screen stream on an X server: MIT-SHM grabs on a timer thread of its own, copied into pooled
// frames and handed to the caller's queue. The stream keeps its own X connection; the redirections it
// asks for end with it.
class XcbScreenStream : public ScreenStream {
  public:
    XcbScreenStream(ContentFilter filter, StreamConfiguration configuration,
                    std::optional<std::string> displayName = std::nullopt);
    ~XcbScreenStream() override;

    void setFrameHandler(FrameHandler handler, media::SerialQueue& queue) override;
    void setStopHandler(StopHandler handler) override;
    void start() override;
    void stop() override;
    int64_t skippedFrameCount() const override { return delivery_->skipped.load(); }

  private:
    // Shared with the tasks queued for the handlers, which may run after the stream is gone.
    struct Delivery {
        FrameHandler frames;
        StopHandler stopped;
        media::SerialQueue* queue = nullptr;
        std::atomic<int> inFlight{0};
        std::atomic<int64_t> skipped{0};
    };

    void checkServer() const;
    std::unique_ptr<ScreenGrabber> makeGrabber() const;
    void tick();
    void end(const std::string& error);

    ContentFilter filter_;
    StreamConfiguration configuration_;
    std::optional<std::string> displayName_;
    std::shared_ptr<Delivery> delivery_;
    std::unique_ptr<desktop::XcbConnection> connection_;
    std::unique_ptr<ScreenGrabber> grabber_;
    std::unique_ptr<media::PixelBufferPool> pool_;
    FrameScaler scaler_;
    bool ended_ = false;  // touched on the timer thread only
    bool raised_ = false; // likewise
    std::unique_ptr<RepeatingTimer> timer_;
};

} // namespace capture
