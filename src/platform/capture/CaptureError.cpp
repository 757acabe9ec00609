#include "platform/capture/CaptureError.h"

#include <cstring>

namespace capture {

std::string systemErrorText(const std::string& what, int error) {
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not live in the buffer.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return what + ": " + text;
}

} // namespace capture
