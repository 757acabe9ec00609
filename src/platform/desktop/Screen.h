#pragma once

#include "platform/desktop/Rect.h"

#include <cstdint>
#include <string>

namespace desktop {

// One monitor of the desktop.
struct Screen {
    // The display number: stable while the monitor stays connected, never 0.
    uint32_t id = 0;
    // In points, in the desktop's space (origin at the top-left of the whole X screen).
    Rect frame;
    // Device pixels per point.
    double backingScaleFactor = 1.0;
    std::string name; // the output's name, such as "HDMI-1"
    bool isPrimary = false;

    friend bool operator==(const Screen&, const Screen&) = default;
};

} // namespace desktop
