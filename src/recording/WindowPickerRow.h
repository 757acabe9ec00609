#pragma once

#include "model/SelectedWindow.h"
#include "platform/capture/ShareableContent.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tamrix {

// What one row of the window picker shows.
struct WindowPickerRow {
    capture::Window window;
    // The owner's name, or "Unknown App".
    std::string applicationName;
    // The title, only when there is one.
    std::optional<std::string> subtitle;
    // "1440×900": the frame's points, truncated.
    std::string sizeText;
};

// The windows worth offering, in the order given: not ours, at least 100 × 100 points, on screen, and
// either titled or owned by some program.
std::vector<capture::Window> pickableWindows(const std::vector<capture::Window>& windows);

WindowPickerRow windowPickerRow(const capture::Window& window);

// What the recording flow keeps of the chosen window.
SelectedWindow selectedWindowFor(const capture::Window& window);

// Icon names by owner, asking the lookup once per owner; owners it knows nothing of are left out.
std::map<std::string, std::string>
appIconNames(const std::vector<capture::Window>& windows,
             const std::function<std::optional<std::string>(const std::string&)>& lookup);

} // namespace tamrix
