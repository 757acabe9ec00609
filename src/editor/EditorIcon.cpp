#include "editor/EditorTheme.h"

#include <string>

namespace tamrix {

QIcon editorIcon(std::string_view symbolName) {
    // Placeholder until the drawn fallbacks exist: the theme's icon or none.
    static const std::pair<std::string_view, const char*> themeNames[] = {
        {"plus.magnifyingglass", "zoom-in"},
        {"plus.circle", "list-add"},
        {"plus", "list-add"},
        {"trash", "edit-delete"},
        {"scissors", "edit-cut"},
        {"video.fill", "camera-web"},
        {"backward.fill", "media-seek-backward"},
        {"play.fill", "media-playback-start"},
        {"pause.fill", "media-playback-pause"},
        {"forward.fill", "media-seek-forward"},
        {"arrow.up.left.and.arrow.down.right", "view-fullscreen"},
    };
    for (const auto& [symbol, theme] : themeNames)
        if (symbol == symbolName) return QIcon::fromTheme(QString::fromLatin1(theme));
    return {};
}

} // namespace tamrix
