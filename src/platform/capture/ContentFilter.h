#pragma once

#include "platform/capture/ShareableContent.h"

#include <optional>
#include <vector>

namespace capture {

// What a screen stream records: a display without some windows, or one window alone.
struct ContentFilter {
    enum class Kind { display, window };

    Kind kind = Kind::display;
    Display display;                     // for Kind::display
    std::vector<Window> excludedWindows; // for Kind::display: never shown in the frames
    std::optional<Window> window;        // for Kind::window

    static ContentFilter displayExcluding(Display display, std::vector<Window> excluded) {
        return ContentFilter{Kind::display, std::move(display), std::move(excluded), std::nullopt};
    }
    // Records the window wherever it is and whatever covers it.
    static ContentFilter desktopIndependentWindow(Window window) {
        return ContentFilter{Kind::window, Display{}, {}, std::move(window)};
    }
};

} // namespace capture
