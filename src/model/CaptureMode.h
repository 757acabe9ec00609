#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tamrix {

// What a recording captures. Never stored in a file.
enum class CaptureMode { screen, window, area };

inline constexpr std::array<CaptureMode, 3> allCaptureModes{CaptureMode::screen, CaptureMode::window,
                                                            CaptureMode::area};

// "screen", "window", "area".
std::string_view rawValue(CaptureMode mode);
std::optional<CaptureMode> captureModeFromRawValue(std::string_view raw);

} // namespace tamrix
