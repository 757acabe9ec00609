#include "platform/capture/WindowGrabber.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/WindowTree.h"
#include "platform/desktop/XcbConnection.h"

#include <xcb/composite.h>

namespace capture {

using desktop::XcbReply;

WindowGrabber::WindowGrabber(const desktop::XcbConnection& connection, xcb_window_t window)
    : connection_(connection), window_(window), image_(connection) {
    XcbReply<xcb_generic_error_t> error(xcb_request_check(
        connection_.get(),
        xcb_composite_redirect_window_checked(connection_.get(), window_, XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
    if (error)
        throw CaptureError("Cannot capture window " + std::to_string(window_) + ": " +
                           desktop::describe(*error));
}

WindowGrabber::~WindowGrabber() {
    releasePixmap();
}

void WindowGrabber::releasePixmap() {
    if (pixmap_ == XCB_PIXMAP_NONE) return;
    xcb_free_pixmap(connection_.get(), pixmap_);
    xcb_flush(connection_.get());
    pixmap_ = XCB_PIXMAP_NONE;
}

std::optional<GrabbedImage> WindowGrabber::grab() {
    std::optional<WindowPlacement> placement = placementsOf(connection_, {window_}).front();
    if (!placement) throw CaptureError("The window was closed");
    if (!placement->isViewable) {
        // An unmapped window has no pixmap; a fresh one is named when it comes back.
        releasePixmap();
        return std::nullopt;
    }
    const int width = static_cast<int>(placement->frame.width);
    const int height = static_cast<int>(placement->frame.height);
    if (pixmap_ == XCB_PIXMAP_NONE || width != pixmapWidth_ || height != pixmapHeight_) {
        releasePixmap();
        xcb_pixmap_t pixmap = xcb_generate_id(connection_.get());
        XcbReply<xcb_generic_error_t> error(xcb_request_check(
            connection_.get(), xcb_composite_name_window_pixmap_checked(connection_.get(), window_, pixmap)));
        if (error) return std::nullopt;
        pixmap_ = pixmap;
        pixmapWidth_ = width;
        pixmapHeight_ = height;
    }
    if (!image_.read(pixmap_, 0, 0, width, height)) {
        releasePixmap(); // resized between the two requests; named again next time
        return std::nullopt;
    }
    ImageView view{image_.data(), image_.width(), image_.height(), image_.stride()};
    return GrabbedImage{view, placement->depth != 32};
}

} // namespace capture
