#pragma once

#include "platform/desktop/Rect.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tamrix::test {

// Presentation times (seconds) at which the picture, or the part of it given (in the movie's pixels),
// turns from dark to white.
std::vector<double> flashTimes(const std::filesystem::path& movie,
                               std::optional<desktop::Rect> part = std::nullopt);
// Presentation times (seconds) at which a click begins in the movie's audio track of that index: the first
// loud sample after half a second of quiet.
std::vector<double> clickTimes(const std::filesystem::path& movie, int audioTrack = 0);

} // namespace tamrix::test
