#pragma once

#include "platform/desktop/Screen.h"

#include <optional>
#include <vector>

namespace desktop {

// The monitors of the desktop, read afresh on every call.
class ScreenList {
  public:
    virtual ~ScreenList() = default;
    // In the server's order; empty when the desktop cannot be read.
    virtual std::vector<Screen> screens() = 0;
    // The primary monitor, else the first; none when there is no screen at all.
    virtual std::optional<Screen> mainScreen() = 0;
};

} // namespace desktop
