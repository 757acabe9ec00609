#include "platform/capture/XcbPointerSampler.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/capture/RepeatingTimer.h"
#include "platform/desktop/ScaleFactor.h"
#include "platform/desktop/XcbConnection.h"
#include "platform/media/SerialQueue.h"

namespace capture {

using desktop::XcbReply;

XcbPointerSampler::XcbPointerSampler(std::optional<std::string> displayName)
    : displayName_(std::move(displayName)) {}

XcbPointerSampler::~XcbPointerSampler() {
    stop();
}

void XcbPointerSampler::start(desktop::Point origin, std::chrono::nanoseconds interval, Handler handler,
                              media::SerialQueue& queue) {
    if (timer_) throw CaptureError("The pointer sampler is already running");
    try {
        connection_ = std::make_unique<desktop::XcbConnection>(displayName_);
    } catch (const desktop::XcbError& error) {
        throw CaptureError(error.what());
    }
    origin_ = origin;
    scale_ = desktop::scaleFactor(*connection_);
    handler_ = std::move(handler);
    queue_ = &queue;
    broken_ = false;
    // The first sample is taken before start returns, so that it precedes whatever the caller starts
    // next (the screen stream, whose first frame it must not miss).
    sample();
    timer_ = std::make_unique<RepeatingTimer>(
        "com.tamrix.pointer", interval, [this] { sample(); }, false);
}

void XcbPointerSampler::stop() {
    if (timer_) timer_->stop();
    timer_.reset();
    connection_.reset();
}

void XcbPointerSampler::sample() {
    xcb_connection_t* c = connection_->get();
    XcbReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, connection_->root()), nullptr));
    // The position is read before the clock, so the stamp never precedes what it stamps.
    const media::Time time = MonotonicClock::now();
    if (!pointer) {
        // Without a reply the connection is gone: nothing to sample any more.
        if (!broken_ && connection_->hasError()) {
            broken_ = true;
            if (onError_)
                queue_->async([onError = onError_] { onError("The connection to the X server was lost"); });
        }
        return;
    }
    PointerSample sample{pointer->root_x / scale_ - origin_.x, pointer->root_y / scale_ - origin_.y, time};
    queue_->async([handler = handler_, sample] { handler(sample); });
}

} // namespace capture
