#pragma once

#include <stdexcept>

namespace pulse {

// The sound server could not do what was asked; the text carries the server's own reason.
class PulseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace pulse
