#include "recording/WindowPickerRow.h"

#include <cstdint>
#include <set>

namespace tamrix {
namespace {

constexpr double kMinimumSide = 100.0;

bool hasTitle(const capture::Window& window) {
    return window.title && !window.title->empty();
}

} // namespace

std::vector<capture::Window> pickableWindows(const std::vector<capture::Window>& windows) {
    std::vector<capture::Window> kept;
    for (const capture::Window& window : windows) {
        const bool ours = window.owningApplication &&
                          window.owningApplication->bundleIdentifier == capture::kOwnApplicationIdentifier;
        if (ours || window.frame.width < kMinimumSide || window.frame.height < kMinimumSide) continue;
        if (!window.isOnScreen) continue;
        if (!hasTitle(window) && !window.owningApplication) continue;
        kept.push_back(window);
    }
    return kept;
}

WindowPickerRow windowPickerRow(const capture::Window& window) {
    WindowPickerRow row;
    row.window = window;
    row.applicationName =
        window.owningApplication ? window.owningApplication->applicationName : "Unknown App";
    if (hasTitle(window)) row.subtitle = window.title;
    row.sizeText = std::to_string(static_cast<int64_t>(window.frame.width)) + "\u00d7" +
                   std::to_string(static_cast<int64_t>(window.frame.height));
    return row;
}

SelectedWindow selectedWindowFor(const capture::Window& window) {
    return SelectedWindow{window.windowID, window.title.value_or(""),
                          window.owningApplication ? window.owningApplication->applicationName : ""};
}

std::map<std::string, std::string>
appIconNames(const std::vector<capture::Window>& windows,
             const std::function<std::optional<std::string>(const std::string&)>& lookup) {
    std::map<std::string, std::string> names;
    std::set<std::string> asked;
    for (const capture::Window& window : windows) {
        if (!window.owningApplication) continue;
        const std::string& id = window.owningApplication->bundleIdentifier;
        if (!asked.insert(id).second) continue;
        if (std::optional<std::string> name = lookup(id)) names.emplace(id, *name);
    }
    return names;
}

} // namespace tamrix
