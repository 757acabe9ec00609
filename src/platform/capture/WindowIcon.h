#pragma once

#include <cstdint>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace desktop {
class XcbConnection;
}

namespace capture {

// One picture of a window's own icon: 0xAARRGGBB values (not premultiplied), row by row.
struct WindowIcon {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb;

    friend bool operator==(const WindowIcon&, const WindowIcon&) = default;
};

// Of the pictures in a _NET_WM_ICON value (width, height, pixels, again and again), the smallest whose
// sides both reach `side`, else the largest. Any client may write the property, so a picture that
// claims more pixels than follow ends the list.
std::optional<WindowIcon> chooseWindowIcon(const std::vector<uint32_t>& property, uint32_t side);

// The window's _NET_WM_ICON picture nearest `side`; none when it has none.
std::optional<WindowIcon> readWindowIcon(const desktop::XcbConnection& connection, xcb_window_t window,
                                         uint32_t side);

} // namespace capture
