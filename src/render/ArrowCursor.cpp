#include "render/ArrowCursor.h"

#include "render/EmbeddedFiles.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <memory>
#include <string>

namespace tamrix {
namespace {

// Used when there is no display to ask for the theme and its size.
constexpr const char* kFallbackTheme = "default";
constexpr int kFallbackSize = 24;

struct ThemeChoice {
    std::string name = kFallbackTheme;
    int size = kFallbackSize;
};

ThemeChoice desktopTheme() {
    ThemeChoice choice;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return choice;
    if (const char* name = XcursorGetTheme(display)) choice.name = name;
    if (const int size = XcursorGetDefaultSize(display); size > 0) choice.size = size;
    XCloseDisplay(display);
    return choice;
}

double textNumber(const QImage& image, const char* key, double fallback) {
    bool ok = false;
    const double value = image.text(key).toDouble(&ok);
    return ok ? value : fallback;
}

} // namespace

std::optional<CursorImage> themeArrowCursor() {
    const ThemeChoice theme = desktopTheme();
    std::unique_ptr<XcursorImage, decltype(&XcursorImageDestroy)> loaded(
        XcursorLibraryLoadImage("left_ptr", theme.name.c_str(), theme.size), &XcursorImageDestroy);
    if (!loaded || loaded->width == 0 || loaded->height == 0) return std::nullopt;
    const int width = static_cast<int>(loaded->width);
    const int height = static_cast<int>(loaded->height);
    // Xcursor pixels are premultiplied ARGB in native order, which is QImage's ARGB32 layout.
    QImage image(reinterpret_cast<const uchar*>(loaded->pixels), width, height, width * 4,
                 QImage::Format_ARGB32_Premultiplied);
    return CursorImage{image.copy(), double(width), double(height), double(loaded->xhot),
                       double(loaded->yhot)};
}

CursorImage bundledArrowCursor() {
    QImage decoded;
    for (const EmbeddedFile& file : embeddedCursors())
        if (file.name == "arrow")
            decoded = QImage::fromData(reinterpret_cast<const uchar*>(file.contents.data()),
                                       static_cast<int>(file.contents.size()), "PNG");
    // The picture is drawn at several pixels per point; its PNG text says how many and where the tip is.
    const double pixelsPerPoint = textNumber(decoded, "PixelsPerPoint", 1.0);
    CursorImage cursor;
    cursor.image = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cursor.width = decoded.width() / pixelsPerPoint;
    cursor.height = decoded.height() / pixelsPerPoint;
    cursor.hotSpotX = textNumber(decoded, "HotSpotX", 0.0);
    cursor.hotSpotY = textNumber(decoded, "HotSpotY", 0.0);
    return cursor;
}

CursorImage arrowCursor() {
    static const CursorImage cursor = [] {
        if (auto theme = themeArrowCursor()) return *theme;
        return bundledArrowCursor();
    }();
    return cursor;
}

} // namespace tamrix
