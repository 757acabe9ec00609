#pragma once

#include "platform/capture/PixelOps.h"

#include <optional>

namespace capture {

// One captured image, valid until the next grab.
struct GrabbedImage {
    ImageView pixels;
    bool opaque = true; // the fourth byte is undefined and stands for 255
};

// Takes one image of what a stream records, on the stream's thread.
class ScreenGrabber {
  public:
    virtual ~ScreenGrabber() = default;
    // Nothing when there is no picture this time (the window is unmapped, the area lies off the screen);
    // throws CaptureError when there never will be one again.
    virtual std::optional<GrabbedImage> grab() = 0;
};

} // namespace capture
