#pragma once

#include "platform/desktop/Rect.h"

#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace desktop {
class XcbConnection;
}

namespace capture {

// Where a window is and how it is shown, in pixels of the root window.
struct WindowPlacement {
    desktop::Rect frame; // outer edge of the border, in root coordinates
    bool isViewable = false;
    bool isInputOnly = false;
    bool isOverrideRedirect = false;
    uint8_t depth = 0;
};

// Children of a window, bottom to top; empty when the window is gone.
std::vector<xcb_window_t> childrenOf(const desktop::XcbConnection& connection, xcb_window_t window);

// The child of the root window that holds this window (the window itself for an unmanaged one, the
// window manager's frame for a managed one). None when the window is gone.
std::optional<xcb_window_t> topLevelOf(const desktop::XcbConnection& connection, xcb_window_t window);

// The window inside a top-level that the application made: the first one, breadth first, that carries
// WM_STATE; the top-level itself when none does.
xcb_window_t clientWindowOf(const desktop::XcbConnection& connection, xcb_window_t topLevel);

// Whether a window manager runs now. One that quit leaves its root properties behind (its check
// property, an empty client list), but its check window, which names itself, is gone.
bool windowManagerIsRunning(const desktop::XcbConnection& connection);

// The placement of each window, asked in one batch; none for a window that is gone.
std::vector<std::optional<WindowPlacement>> placementsOf(const desktop::XcbConnection& connection,
                                                         const std::vector<xcb_window_t>& windows);

} // namespace capture
