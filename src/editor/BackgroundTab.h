#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tamrix {

// The tabs of the sidebar's background section.
enum class BackgroundTab { colors, images };

inline constexpr std::array<BackgroundTab, 2> allBackgroundTabs{BackgroundTab::colors, BackgroundTab::images};

// "Colors", "Images"; also the tab's label.
std::string_view rawValue(BackgroundTab tab);
// Exactly "Colors" or "Images".
std::optional<BackgroundTab> backgroundTabFromRawValue(std::string_view raw);

} // namespace tamrix
