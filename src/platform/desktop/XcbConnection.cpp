#include "platform/desktop/XcbConnection.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace desktop {

namespace {

std::string connectionErrorText(int code) {
    switch (code) {
    case XCB_CONN_ERROR:
        return "socket, pipe or stream error";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
        return "extension not supported";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
        return "request length exceeded";
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "invalid display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "no such screen";
    default:
        return "error " + std::to_string(code);
    }
}

std::string latin1ToUtf8(const std::vector<uint8_t>& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (uint8_t b : bytes) {
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else {
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

} // namespace

XcbConnection::XcbConnection(const std::optional<std::string>& displayName) {
    int screenNumber = 0;
    connection_ = xcb_connect(displayName ? displayName->c_str() : nullptr, &screenNumber);
    if (int code = xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        const char* env = std::getenv("DISPLAY");
        std::string name = displayName ? *displayName : (env ? env : "");
        throw XcbError("Cannot open display \"" + name + "\": " + connectionErrorText(code));
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(connection_);
        throw XcbError("The display has no screen " + std::to_string(screenNumber));
    }
    screen_ = it.data;
}

XcbConnection::~XcbConnection() {
    xcb_disconnect(connection_);
}

xcb_atom_t XcbConnection::atom(std::string_view name) const {
    std::lock_guard lock(atomsMutex_);
    for (const auto& [known, value] : atoms_)
        if (known == name) return value;
    auto cookie = xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.data());
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookie, nullptr));
    xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    if (value != XCB_ATOM_NONE) atoms_.emplace_back(std::string(name), value);
    return value;
}

std::optional<std::vector<uint8_t>> readProperty(const XcbConnection& connection, xcb_window_t window,
                                                 xcb_atom_t property, xcb_atom_t type) {
    if (property == XCB_ATOM_NONE) return std::nullopt;
    // Long enough for any window list or title; longer values are cut.
    constexpr uint32_t kMaxLength32 = 1 << 20;
    auto cookie = xcb_get_property(connection.get(), 0, window, property, type, 0, kMaxLength32);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection.get(), cookie, nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
    if (type != XCB_ATOM_ANY && reply->type != type) return std::nullopt;
    const auto* data = static_cast<const uint8_t*>(xcb_get_property_value(reply.get()));
    int length = xcb_get_property_value_length(reply.get());
    return std::vector<uint8_t>(data, data + length);
}

std::optional<std::vector<uint32_t>> readProperty32(const XcbConnection& connection, xcb_window_t window,
                                                    xcb_atom_t property, xcb_atom_t type) {
    std::optional<std::vector<uint8_t>> bytes = readProperty(connection, window, property, type);
    if (!bytes) return std::nullopt;
    std::vector<uint32_t> values(bytes->size() / 4);
    if (!values.empty()) std::memcpy(values.data(), bytes->data(), values.size() * 4);
    return values;
}

std::optional<std::string> readTextProperty(const XcbConnection& connection, xcb_window_t window,
                                            xcb_atom_t property) {
    if (property == XCB_ATOM_NONE) return std::nullopt;
    auto cookie = xcb_get_property(connection.get(), 0, window, property, XCB_ATOM_ANY, 0, 1 << 16);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection.get(), cookie, nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8) return std::nullopt;
    const auto* data = static_cast<const uint8_t*>(xcb_get_property_value(reply.get()));
    std::vector<uint8_t> bytes(data, data + xcb_get_property_value_length(reply.get()));
    auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    bytes.erase(end, bytes.end());
    if (reply->type == XCB_ATOM_STRING) return latin1ToUtf8(bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string describe(const xcb_generic_error_t& error) {
    static const char* const kNames[] = {
        "Success",     "BadRequest",  "BadValue",    "BadWindow",   "BadPixmap", "BadAtom",
        "BadCursor",   "BadFont",     "BadMatch",    "BadDrawable", "BadAccess", "BadAlloc",
        "BadColormap", "BadGContext", "BadIDChoice", "BadName",     "BadLength", "BadImplementation"};
    std::string name = error.error_code < std::size(kNames) ? kNames[error.error_code]
                                                            : "X error " + std::to_string(error.error_code);
    return name + " (request " + std::to_string(error.major_code) + "." + std::to_string(error.minor_code) +
           ")";
}

} // namespace desktop
