#pragma once

#include "platform/capture/ClickMonitor.h"
#include "platform/capture/PollThread.h"
#include "platform/capture/WindowOwnership.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace desktop {
class XcbConnection;
}

namespace capture {

// Watches XInput 2 raw button presses, which the server reports to any client whatever window the
// pointer is over and whatever grabs are active, on an X connection and a thread of its own. A press
// over one of Tamrix's own windows is left out, as the application sees those itself.
class XInputClickMonitor : public ClickMonitor {
  public:
    explicit XInputClickMonitor(std::optional<std::string> displayName = std::nullopt,
                                OwnProcess self = OwnProcess::current());
    ~XInputClickMonitor() override;

    void start(desktop::Point origin, Handler handler, media::SerialQueue& queue) override;
    void stop() override;
    void setErrorHandler(ErrorHandler handler) override { onError_ = std::move(handler); }

  private:
    void selectRawPresses();
    bool onReady();
    void handle(uint32_t physicalButton);

    std::optional<std::string> displayName_;
    OwnProcess self_;
    std::unique_ptr<desktop::XcbConnection> connection_;
    uint8_t xinputOpcode_ = 0;
    std::vector<uint8_t> buttonMap_; // physical button - 1 -> logical button
    desktop::Point origin_;
    double scale_ = 1.0;
    Handler handler_;
    ErrorHandler onError_;
    media::SerialQueue* queue_ = nullptr;
    PollThread thread_;
};

} // namespace capture
