#include "platform/capture/XcbShareableContentProvider.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/WindowTree.h"
#include "platform/desktop/RandrScreenList.h"
#include "platform/desktop/ScaleFactor.h"
#include "platform/desktop/XcbConnection.h"

#include <algorithm>
#include <cmath>

namespace capture {

XcbShareableContentProvider::XcbShareableContentProvider(const std::optional<std::string>& displayName,
                                                         OwnProcess self)
    : self_(std::move(self)) {
    try {
        connection_ = std::make_unique<desktop::XcbConnection>(displayName);
        screens_ = std::make_unique<desktop::RandrScreenList>(displayName);
    } catch (const desktop::XcbError& error) {
        throw CaptureError(error.what());
    }
}

XcbShareableContentProvider::~XcbShareableContentProvider() = default;

ShareableContent XcbShareableContentProvider::current() {
    if (connection_->hasError()) throw CaptureError("The connection to the X server was lost");
    ShareableContent content;
    content.displays = displays();
    content.windows = windows();
    for (const Window& window : content.windows) {
        if (!window.owningApplication) continue;
        const RunningApplication& app = *window.owningApplication;
        if (std::find(content.applications.begin(), content.applications.end(), app) ==
            content.applications.end())
            content.applications.push_back(app);
    }
    return content;
}

std::vector<Display> XcbShareableContentProvider::displays() {
    std::vector<Display> result;
    for (const desktop::Screen& screen : screens_->screens()) {
        result.push_back(Display{screen.id, static_cast<int>(std::lround(screen.frame.width)),
                                 static_cast<int>(std::lround(screen.frame.height)), screen.frame,
                                 screen.backingScaleFactor});
    }
    return result;
}

std::vector<xcb_window_t> XcbShareableContentProvider::clientWindowsBottomToTop() {
    if (windowManagerIsRunning(*connection_)) {
        if (auto stacking =
                desktop::readProperty32(*connection_, connection_->root(),
                                        connection_->atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW))
            return *stacking;
    }
    std::vector<xcb_window_t> topLevels = childrenOf(*connection_, connection_->root());
    std::vector<std::optional<WindowPlacement>> placements = placementsOf(*connection_, topLevels);
    std::vector<xcb_window_t> clients;
    for (size_t i = 0; i < topLevels.size(); ++i) {
        const std::optional<WindowPlacement>& placement = placements[i];
        if (!placement || !placement->isViewable || placement->isInputOnly || placement->isOverrideRedirect)
            continue;
        clients.push_back(clientWindowOf(*connection_, topLevels[i]));
    }
    return clients;
}

bool XcbShareableContentProvider::isHidden(xcb_window_t window) {
    auto states =
        desktop::readProperty32(*connection_, window, connection_->atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    if (!states) return false;
    xcb_atom_t hidden = connection_->atom("_NET_WM_STATE_HIDDEN");
    return std::find(states->begin(), states->end(), hidden) != states->end();
}

std::optional<std::string> XcbShareableContentProvider::titleOf(xcb_window_t window) {
    if (auto name = desktop::readTextProperty(*connection_, window, connection_->atom("_NET_WM_NAME")))
        return name;
    return desktop::readTextProperty(*connection_, window, XCB_ATOM_WM_NAME);
}

std::vector<Window> XcbShareableContentProvider::windows() {
    const double scale = desktop::scaleFactor(*connection_);
    std::vector<xcb_window_t> clients = clientWindowsBottomToTop();
    std::vector<std::optional<WindowPlacement>> placements = placementsOf(*connection_, clients);
    std::vector<Window> result;
    for (size_t i = clients.size(); i-- > 0;) {
        const std::optional<WindowPlacement>& placement = placements[i];
        if (!placement || placement->isInputOnly) continue;
        Window window;
        window.windowID = clients[i];
        const desktop::Rect& px = placement->frame;
        window.frame = desktop::Rect{px.x / scale, px.y / scale, px.width / scale, px.height / scale};
        window.title = titleOf(clients[i]);
        window.owningApplication = owningApplication(readWindowIdentity(*connection_, clients[i]), self_);
        window.isOnScreen = placement->isViewable && !isHidden(clients[i]);
        result.push_back(std::move(window));
    }
    return result;
}

} // namespace capture
