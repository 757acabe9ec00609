#include "platform/capture/ScreenCaptureAccess.h"

#include "platform/desktop/XcbConnection.h"

#include <cstdlib>
#include <string_view>
#include <xcb/shm.h>

namespace capture {

namespace {

bool isWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    if (type && std::string_view(type) == "wayland") return true;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland;
}

} // namespace

bool canCaptureScreen(const std::optional<std::string>& displayName) {
    if (isWaylandSession()) return false;
    try {
        desktop::XcbConnection connection(displayName);
        if (connection.hasError()) return false;
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection.get(), &xcb_shm_id);
        return shm && shm->present;
    } catch (const desktop::XcbError&) {
        return false;
    }
}

} // namespace capture
