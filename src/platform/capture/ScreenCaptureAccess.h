#pragma once

#include <optional>
#include <string>

namespace capture {

// Whether the screen can be recorded: an X display that opens and offers MIT-SHM. A Wayland session
// counts as refused even when XWayland answers, because native windows would come out black.
bool canCaptureScreen(const std::optional<std::string>& displayName = std::nullopt);

} // namespace capture
