#pragma once

#include "platform/capture/FileDescriptor.h"

namespace capture {

// An eventfd that a worker thread polls beside its own descriptor, so that another thread can wake it
// to stop.
class WakeEvent {
  public:
    WakeEvent(); // throws CaptureError
    void notify();
    // Takes back earlier notifications, for a worker that starts again.
    void clear();
    int fd() const { return fd_.get(); }

  private:
    FileDescriptor fd_;
};

} // namespace capture
