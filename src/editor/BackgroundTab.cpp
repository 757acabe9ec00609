#include "editor/BackgroundTab.h"

namespace tamrix {

std::string_view rawValue(BackgroundTab tab) {
    return tab == BackgroundTab::colors ? "Colors" : "Images";
}

std::optional<BackgroundTab> backgroundTabFromRawValue(std::string_view raw) {
    for (BackgroundTab tab : allBackgroundTabs)
        if (rawValue(tab) == raw) return tab;
    return std::nullopt;
}

} // namespace tamrix
