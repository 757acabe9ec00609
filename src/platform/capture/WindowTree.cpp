#include "platform/capture/WindowTree.h"

#include "platform/desktop/XcbConnection.h"

#include <deque>

namespace capture {

using desktop::XcbReply;

namespace {

struct Tree {
    xcb_window_t parent = XCB_WINDOW_NONE;
    std::vector<xcb_window_t> children;
};

std::optional<Tree> queryTree(const desktop::XcbConnection& connection, xcb_window_t window) {
    XcbReply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), window), nullptr));
    if (!reply) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return Tree{reply->parent, {children, children + xcb_query_tree_children_length(reply.get())}};
}

} // namespace

std::vector<xcb_window_t> childrenOf(const desktop::XcbConnection& connection, xcb_window_t window) {
    std::optional<Tree> tree = queryTree(connection, window);
    return tree ? std::move(tree->children) : std::vector<xcb_window_t>{};
}

std::optional<xcb_window_t> topLevelOf(const desktop::XcbConnection& connection, xcb_window_t window) {
    const xcb_window_t root = connection.root();
    if (window == root) return std::nullopt;
    for (;;) {
        std::optional<Tree> tree = queryTree(connection, window);
        if (!tree || tree->parent == XCB_WINDOW_NONE) return std::nullopt;
        if (tree->parent == root) return window;
        window = tree->parent;
    }
}

xcb_window_t clientWindowOf(const desktop::XcbConnection& connection, xcb_window_t topLevel) {
    xcb_atom_t wmState = connection.atom("WM_STATE");
    std::deque<xcb_window_t> pending{topLevel};
    while (!pending.empty()) {
        xcb_window_t window = pending.front();
        pending.pop_front();
        if (desktop::readProperty(connection, window, wmState, XCB_ATOM_ANY)) return window;
        for (xcb_window_t child : childrenOf(connection, window))
            pending.push_back(child);
    }
    return topLevel;
}

bool windowManagerIsRunning(const desktop::XcbConnection& connection) {
    const xcb_atom_t check = connection.atom("_NET_SUPPORTING_WM_CHECK");
    auto named = desktop::readProperty32(connection, connection.root(), check, XCB_ATOM_WINDOW);
    if (!named || named->empty()) return false;
    auto own = desktop::readProperty32(connection, named->front(), check, XCB_ATOM_WINDOW);
    return own && !own->empty() && own->front() == named->front();
}

std::vector<std::optional<WindowPlacement>> placementsOf(const desktop::XcbConnection& connection,
                                                         const std::vector<xcb_window_t>& windows) {
    xcb_connection_t* c = connection.get();
    std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
    std::vector<xcb_get_geometry_cookie_t> geometryCookies;
    std::vector<xcb_translate_coordinates_cookie_t> originCookies;
    attributeCookies.reserve(windows.size());
    geometryCookies.reserve(windows.size());
    originCookies.reserve(windows.size());
    for (xcb_window_t window : windows) {
        attributeCookies.push_back(xcb_get_window_attributes(c, window));
        geometryCookies.push_back(xcb_get_geometry(c, window));
        originCookies.push_back(xcb_translate_coordinates(c, window, connection.root(), 0, 0));
    }
    std::vector<std::optional<WindowPlacement>> result;
    result.reserve(windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, attributeCookies[i], nullptr));
        XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryCookies[i], nullptr));
        XcbReply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(c, originCookies[i], nullptr));
        if (!attributes || !geometry || !origin) {
            result.emplace_back();
            continue;
        }
        WindowPlacement placement;
        // The translated origin is inside the border; the frame starts at the border's outer edge.
        const double border = geometry->border_width;
        placement.frame = desktop::Rect{origin->dst_x - border, origin->dst_y - border,
                                        geometry->width + 2 * border, geometry->height + 2 * border};
        placement.isViewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        placement.isInputOnly = attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
        placement.isOverrideRedirect = attributes->override_redirect != 0;
        placement.depth = geometry->depth;
        result.push_back(placement);
    }
    return result;
}

} // namespace capture
