#pragma once

#include <cstdint>
#include <string>

namespace tamrix {

// The window chosen for a window recording, as the model keeps it: the capture layer finds the
// window again by its id.
struct SelectedWindow {
    // The X11 window id.
    std::uint32_t windowID = 0;
    std::string title;
    std::string applicationName;

    friend bool operator==(const SelectedWindow&, const SelectedWindow&) = default;
};

} // namespace tamrix
