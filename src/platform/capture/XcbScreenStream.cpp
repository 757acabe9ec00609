#include "platform/capture/XcbScreenStream.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/DisplayGrabber.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/capture/RepeatingTimer.h"
#include "platform/capture/WindowGrabber.h"
#include "platform/desktop/ScaleFactor.h"
#include "platform/desktop/XcbConnection.h"
#include "platform/media/MediaError.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/SerialQueue.h"
#include "platform/media/ThreadPriority.h"

#include <cmath>
#include <xcb/composite.h>
#include <xcb/shm.h>

namespace capture {

using desktop::XcbReply;

namespace {

bool hasExtension(const desktop::XcbConnection& connection, xcb_extension_t* extension) {
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection.get(), extension);
    return data && data->present;
}

bool hasComposite(const desktop::XcbConnection& connection) {
    if (!hasExtension(connection, &xcb_composite_id)) return false;
    XcbReply<xcb_composite_query_version_reply_t> version(xcb_composite_query_version_reply(
        connection.get(), xcb_composite_query_version(connection.get(), 0, 4), nullptr));
    // Named window pixmaps came with 0.2.
    return version && (version->major_version > 0 || version->minor_version >= 2);
}

// Frames are copied byte for byte, so the screen must already be BGRX in memory.
bool isBgrxScreen(const desktop::XcbConnection& connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection.get());
    const xcb_screen_t* screen = connection.screen();
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    if (screen->root_depth != 24 && screen->root_depth != 32) return false;
    bool thirtyTwoBits = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == screen->root_depth) thirtyTwoBits = it.data->bits_per_pixel == 32;
    if (!thirtyTwoBits) return false;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t* visual = visuals.data;
            if (visual->visual_id != screen->root_visual) continue;
            return visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
        }
    }
    return false;
}

desktop::Rect toPixels(const desktop::Rect& points, double scale) {
    return desktop::Rect{std::round(points.x * scale), std::round(points.y * scale),
                         std::round(points.width * scale), std::round(points.height * scale)};
}

std::chrono::nanoseconds intervalOf(media::Time time) {
    double seconds = time.isValid() ? time.seconds() : 0;
    return std::chrono::nanoseconds(static_cast<int64_t>(std::llround(seconds * 1e9)));
}

} // namespace

XcbScreenStream::XcbScreenStream(ContentFilter filter, StreamConfiguration configuration,
                                 std::optional<std::string> displayName)
    : filter_(std::move(filter)), configuration_(std::move(configuration)),
      displayName_(std::move(displayName)), delivery_(std::make_shared<Delivery>()) {}

XcbScreenStream::~XcbScreenStream() {
    stop();
}

void XcbScreenStream::setFrameHandler(FrameHandler handler, media::SerialQueue& queue) {
    delivery_->frames = std::move(handler);
    delivery_->queue = &queue;
}

void XcbScreenStream::setStopHandler(StopHandler handler) {
    delivery_->stopped = std::move(handler);
}

void XcbScreenStream::checkServer() const {
    if (!hasExtension(*connection_, &xcb_shm_id)) throw CaptureError("The X server has no MIT-SHM extension");
    bool needsComposite = filter_.kind == ContentFilter::Kind::window || !filter_.excludedWindows.empty();
    if (needsComposite && !hasComposite(*connection_))
        throw CaptureError("The X server has no Composite extension (0.2 or later)");
    if (!isBgrxScreen(*connection_)) throw CaptureError("The X screen is not a 24-bit true-colour screen");
}

std::unique_ptr<ScreenGrabber> XcbScreenStream::makeGrabber() const {
    if (filter_.kind == ContentFilter::Kind::window) {
        if (!filter_.window) throw CaptureError("No window to capture");
        return std::make_unique<WindowGrabber>(*connection_, filter_.window->windowID);
    }
    desktop::Rect points = filter_.display.frame;
    if (configuration_.sourceRect) {
        const desktop::Rect& source = *configuration_.sourceRect;
        points = desktop::Rect{points.x + source.x, points.y + source.y, source.width, source.height};
    }
    std::vector<xcb_window_t> excluded;
    for (const Window& window : filter_.excludedWindows)
        excluded.push_back(window.windowID);
    return std::make_unique<DisplayGrabber>(
        *connection_, toPixels(points, desktop::scaleFactor(*connection_)), std::move(excluded));
}

void XcbScreenStream::start() {
    if (timer_) throw CaptureError("The stream is already running");
    if (configuration_.width <= 0 || configuration_.height <= 0)
        throw CaptureError("The stream has no frame size");
    try {
        media::PixelBuffer::byteCountFor(configuration_.width, configuration_.height,
                                         configuration_.pixelFormat);
    } catch (const media::MediaError& error) {
        throw CaptureError(error.what()); // a size no frame can have (4:2:0 needs even sides)
    }
    std::chrono::nanoseconds interval = intervalOf(configuration_.minimumFrameInterval);
    if (interval.count() <= 0) throw CaptureError("The stream has no frame interval");
    try {
        connection_ = std::make_unique<desktop::XcbConnection>(displayName_);
    } catch (const desktop::XcbError& error) {
        throw CaptureError(error.what());
    }
    checkServer();
    grabber_ = makeGrabber();
    pool_ = std::make_unique<media::PixelBufferPool>(configuration_.width, configuration_.height,
                                                     configuration_.pixelFormat);
    timer_ = std::make_unique<RepeatingTimer>("com.tamrix.screenstream", interval, [this] { tick(); });
}

void XcbScreenStream::stop() {
    if (timer_) timer_->stop();
    timer_.reset();
    grabber_.reset();
    connection_.reset();
}

void XcbScreenStream::end(const std::string& error) {
    ended_ = true;
    std::shared_ptr<Delivery> delivery = delivery_;
    if (delivery->queue && delivery->stopped)
        delivery->queue->async([delivery, error] { delivery->stopped(error); });
}

void XcbScreenStream::tick() {
    if (ended_) return;
    // A tick that runs late is a frame lost: the timer's thread goes ahead of ordinary work.
    if (!raised_) {
        media::ThreadPriority::raiseForGood();
        raised_ = true;
    }
    // Errors of requests whose replies nobody waits for arrive as events; drop them.
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(connection_->get())}) {
    }
    if (connection_->hasError()) return end("The connection to the X server was lost");
    std::shared_ptr<Delivery> delivery = delivery_;
    if (!delivery->queue || !delivery->frames) return;
    if (delivery->inFlight.load() >= configuration_.queueDepth) {
        delivery->skipped.fetch_add(1);
        return;
    }

    const media::Time time = MonotonicClock::now();
    media::PixelBufferRef frame;
    try {
        std::optional<GrabbedImage> image = grabber_->grab();
        if (!image) return;
        frame = pool_->acquire();
        scaler_.convert(image->pixels, image->opaque, *frame);
    } catch (const CaptureError& error) {
        return end(error.what());
    }

    media::SampleBuffer sample;
    sample.presentationTime = time;
    sample.duration = configuration_.minimumFrameInterval;
    sample.video = std::move(frame);
    delivery->inFlight.fetch_add(1);
    delivery->queue->async([delivery, sample = std::move(sample)] {
        delivery->frames(sample, FrameStatus::complete);
        delivery->inFlight.fetch_sub(1);
    });
}

} // namespace capture
