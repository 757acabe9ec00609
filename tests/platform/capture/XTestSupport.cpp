#include "XTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace capture::testing {

using desktop::XcbReply;

std::unique_ptr<desktop::XcbConnection> openTestDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    // A server that lost its last client resets and refuses connections for a moment. The connection
    // returned stays open for the whole test, so that the server does not reset under it.
    for (int attempt = 0; attempt < 40; ++attempt) {
        try {
            auto connection = std::make_unique<desktop::XcbConnection>();
            if (!connection->hasError()) return connection;
        } catch (const desktop::XcbError&) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

void sync(const desktop::XcbConnection& connection) {
    XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));
}

TestWindow::TestWindow(const desktop::XcbConnection& connection, const WindowLook& look)
    : connection_(connection), window_(xcb_generate_id(connection.get())) {
    xcb_connection_t* c = connection.get();
    const uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT;
    const uint32_t values[] = {look.colour, look.overrideRedirect ? 1u : 0u};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, connection.root(), static_cast<int16_t>(look.frame.x),
                      static_cast<int16_t>(look.frame.y), static_cast<uint16_t>(look.frame.width),
                      static_cast<uint16_t>(look.frame.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      connection.screen()->root_visual, mask, values);
    // Where the test put it, also under a window manager, which would otherwise place it itself.
    constexpr uint32_t kUserPosition = 1, kUserSize = 2;
    uint32_t sizeHints[18] = {
        kUserPosition | kUserSize, static_cast<uint32_t>(static_cast<int32_t>(look.frame.x)),
        static_cast<uint32_t>(static_cast<int32_t>(look.frame.y)), static_cast<uint32_t>(look.frame.width),
        static_cast<uint32_t>(look.frame.height)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, sizeHints);
    if (look.title) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, connection.atom("_NET_WM_NAME"),
                            connection.atom("UTF8_STRING"), 8, static_cast<uint32_t>(look.title->size()),
                            look.title->data());
    }
    if (look.wmClass) {
        std::string both = look.wmClass->first + '\0' + look.wmClass->second + '\0';
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(both.size()), both.data());
    }
    if (look.pid) {
        uint32_t pid = static_cast<uint32_t>(*look.pid);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, connection.atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(std::strlen(host)), host);
    }
    if (look.mapped) xcb_map_window(c, window_);
    sync(connection_);
}

TestWindow::~TestWindow() {
    xcb_destroy_window(connection_.get(), window_);
    sync(connection_);
}

void TestWindow::raise() {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_.get(), window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    sync(connection_);
}

void TestWindow::unmap() {
    xcb_unmap_window(connection_.get(), window_);
    sync(connection_);
}

WindowLook TestWindow::ours(desktop::Rect frame, uint32_t colour) {
    WindowLook look;
    look.frame = frame;
    look.colour = colour;
    look.title = "Tamrix";
    look.wmClass = std::make_pair(std::string("tamrix"), std::string("Tamrix"));
    look.pid = getpid();
    return look;
}

WindowLook TestWindow::otherApp(desktop::Rect frame, uint32_t colour, std::string title) {
    WindowLook look;
    look.frame = frame;
    look.colour = colour;
    look.title = std::move(title);
    look.wmClass = std::make_pair(std::string("xterm"), std::string("XTerm"));
    look.pid = 1; // a process that is surely not this test
    return look;
}

RootPropertyOverride::RootPropertyOverride(const desktop::XcbConnection& connection, std::string name)
    : connection_(connection), property_(connection.atom(name)) {
    auto cookie =
        xcb_get_property(connection.get(), 0, connection.root(), property_, XCB_ATOM_ANY, 0, 1 << 20);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection.get(), cookie, nullptr));
    if (reply && reply->type != XCB_ATOM_NONE) {
        const auto* data = static_cast<const uint8_t*>(xcb_get_property_value(reply.get()));
        saved_.emplace(data, data + xcb_get_property_value_length(reply.get()));
        savedType_ = reply->type;
        savedFormat_ = reply->format;
    }
}

RootPropertyOverride::~RootPropertyOverride() {
    if (saved_) {
        xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, connection_.root(), property_,
                            savedType_, savedFormat_,
                            static_cast<uint32_t>(saved_->size() / (savedFormat_ / 8)), saved_->data());
    } else {
        xcb_delete_property(connection_.get(), connection_.root(), property_);
    }
    sync(connection_);
}

void RootPropertyOverride::set(xcb_atom_t type, uint8_t format, const void* data, uint32_t count) {
    xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, connection_.root(), property_, type, format,
                        count, data);
    sync(connection_);
}

uint32_t rgbAt(const uint8_t* data, int stride, int x, int y) {
    const uint8_t* p = data + static_cast<long>(y) * stride + x * 4;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

} // namespace capture::testing
