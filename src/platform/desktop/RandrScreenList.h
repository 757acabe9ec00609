#pragma once

#include "platform/desktop/ScreenList.h"

#include <memory>
#include <optional>
#include <string>

namespace desktop {

class XcbConnection;

// The monitors RandR reports. A server without RandR 1.5 monitors counts as one screen covering the
// whole root window, numbered by the root window's id.
class RandrScreenList : public ScreenList {
  public:
    // Connects to the named display, or to $DISPLAY. Throws XcbError when there is none.
    explicit RandrScreenList(const std::optional<std::string>& displayName = std::nullopt);
    ~RandrScreenList() override;

    std::vector<Screen> screens() override;
    std::optional<Screen> mainScreen() override;

  private:
    std::unique_ptr<XcbConnection> connection_;
    bool hasMonitors_ = false;
};

} // namespace desktop
