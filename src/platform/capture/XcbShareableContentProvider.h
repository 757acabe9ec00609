#pragma once

#include "platform/capture/ShareableContentProvider.h"
#include "platform/capture/WindowOwnership.h"

#include <memory>
#include <optional>
#include <string>

namespace desktop {
class XcbConnection;
class RandrScreenList;
} // namespace desktop

namespace capture {

// The displays from RandR and the top-level windows from the window manager's EWMH client list. On a
// desktop without a running window manager (no _NET_CLIENT_LIST_STACKING, or one left by a manager that
// quit), the mapped children of the root window stand in, minus override-redirect popups.
class XcbShareableContentProvider : public ShareableContentProvider {
  public:
    // Throws CaptureError when the display cannot be opened.
    explicit XcbShareableContentProvider(const std::optional<std::string>& displayName = std::nullopt,
                                         OwnProcess self = OwnProcess::current());
    ~XcbShareableContentProvider() override;

    ShareableContent current() override;

  private:
    std::vector<Display> displays();
    std::vector<Window> windows();
    std::vector<xcb_window_t> clientWindowsBottomToTop();
    bool isHidden(xcb_window_t window);
    std::optional<std::string> titleOf(xcb_window_t window);

    std::unique_ptr<desktop::XcbConnection> connection_;
    std::unique_ptr<desktop::RandrScreenList> screens_;
    OwnProcess self_;
};

} // namespace capture
