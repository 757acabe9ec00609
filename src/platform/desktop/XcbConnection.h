#pragma once

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

namespace desktop {

// A failure of the X connection or of a request, with the server's or the library's reason.
class XcbError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Replies and events are malloc'ed by xcb and freed with free().
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// One connection to the X server and its default screen. Each thread or service opens its own.
class XcbConnection {
  public:
    // Connects to the named display, or to $DISPLAY when none is given.
    explicit XcbConnection(const std::optional<std::string>& displayName = std::nullopt);
    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    xcb_connection_t* get() const { return connection_; }
    xcb_screen_t* screen() const { return screen_; }
    xcb_window_t root() const { return screen_->root; }
    bool hasError() const { return xcb_connection_has_error(connection_) != 0; }

    // Interned once per name and connection; XCB_ATOM_NONE when the server refuses.
    xcb_atom_t atom(std::string_view name) const;

  private:
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    mutable std::mutex atomsMutex_;
    mutable std::vector<std::pair<std::string, xcb_atom_t>> atoms_;
};

// Raw bytes of a window property, or nothing when it is missing or of another type.
// A type of XCB_ATOM_ANY accepts every type.
std::optional<std::vector<uint8_t>> readProperty(const XcbConnection& connection, xcb_window_t window,
                                                 xcb_atom_t property, xcb_atom_t type);
// A property of 32-bit items (CARDINAL, WINDOW, ATOM).
std::optional<std::vector<uint32_t>> readProperty32(const XcbConnection& connection, xcb_window_t window,
                                                    xcb_atom_t property, xcb_atom_t type);
// A text property: the bytes up to the first terminator (UTF8_STRING as is, STRING from Latin-1).
std::optional<std::string> readTextProperty(const XcbConnection& connection, xcb_window_t window,
                                            xcb_atom_t property);

// The message of an X error reply ("BadWindow (request 3)").
std::string describe(const xcb_generic_error_t& error);

} // namespace desktop
