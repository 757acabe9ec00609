#pragma once

#include <stdexcept>
#include <string>

namespace capture {

// A capture service could not do what was asked; the text carries the library's own reason.
class CaptureError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "what: <strerror of errno>", for failed system calls.
std::string systemErrorText(const std::string& what, int error);

} // namespace capture
