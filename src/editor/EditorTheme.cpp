#include "editor/EditorTheme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

namespace tamrix {

namespace EditorTheme {

QColor toQColor(const SrgbColor& color) {
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.opacity));
}

QColor accent() {
    return toQColor(accentColor());
}
QColor zoom() {
    return toQColor(zoomColor());
}
QColor danger() {
    return toQColor(dangerColor());
}
QColor secondary() {
    return QColor::fromRgbF(1, 1, 1, 0.55f);
}
QColor quaternary() {
    return QColor::fromRgbF(1, 1, 1, 0.10f);
}
QColor darkGray() {
    return QColor(0x55, 0x55, 0x55);
}
QColor controlBackground() {
    return QColor(0x1E, 0x1E, 0x1E);
}
QColor barBackground() {
    return QColor(0x2A, 0x2A, 0x2A);
}
QColor gray() {
    return QColor(0x80, 0x80, 0x80);
}

QFont font(TextStyle style, bool monospaced) {
    QFont font = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    int size = 13;
    bool bold = false;
    switch (style) {
    case TextStyle::body:
        break;
    case TextStyle::headline:
        bold = true;
        break;
    case TextStyle::subheadline:
        size = 11;
        break;
    case TextStyle::caption:
    case TextStyle::caption2:
        size = 10;
        break;
    case TextStyle::title:
        size = 22;
        break;
    case TextStyle::title2:
        size = 17;
        break;
    case TextStyle::title3:
        size = 15;
        break;
    }
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

QPalette palette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x24, 0x24, 0x24));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x1A, 0x1A, 0x1A));
    palette.setColor(QPalette::AlternateBase, QColor(0x2A, 0x2A, 0x2A));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, secondary());
    palette.setColor(QPalette::Highlight, accent());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0x2A, 0x2A, 0x2A));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, gray());
    palette.setColor(QPalette::Disabled, QPalette::Text, gray());
    palette.setColor(QPalette::Disabled, QPalette::WindowText, gray());
    return palette;
}

void apply(QApplication& app) {
    app.setStyle(QStyleFactory::create("Fusion"));
    app.setPalette(palette());
}

} // namespace EditorTheme

} // namespace tamrix
