#pragma once

#include "platform/capture/ShareableContent.h"

namespace capture {

// Reads the displays and windows that can be captured.
class ShareableContentProvider {
  public:
    virtual ~ShareableContentProvider() = default;
    // Throws CaptureError when the desktop cannot be read.
    virtual ShareableContent current() = 0;
};

} // namespace capture
