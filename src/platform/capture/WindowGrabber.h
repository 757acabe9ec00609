#pragma once

#include "platform/capture/ScreenGrabber.h"
#include "platform/capture/ShmImage.h"

#include <xcb/xcb.h>

namespace desktop {
class XcbConnection;
}

namespace capture {

// Grabs one window from its own pixmap (XComposite), so that windows above it do not show and a
// covered window still records. The pixmap is named again whenever the window changes size.
class WindowGrabber : public ScreenGrabber {
  public:
    // Throws CaptureError when the window does not exist or cannot be redirected.
    WindowGrabber(const desktop::XcbConnection& connection, xcb_window_t window);
    ~WindowGrabber() override;

    std::optional<GrabbedImage> grab() override;

  private:
    void releasePixmap();

    const desktop::XcbConnection& connection_;
    xcb_window_t window_;
    xcb_pixmap_t pixmap_ = XCB_PIXMAP_NONE;
    int pixmapWidth_ = 0;
    int pixmapHeight_ = 0;
    ShmImage image_;
};

} // namespace capture
