#pragma once

#include "model/ThemeColors.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <string_view>

class QApplication;

namespace tamrix {

// The editor's dark look: every named colour and text style the editor's widgets draw with.
namespace EditorTheme {

QColor toQColor(const SrgbColor& color);
QColor accent();
QColor zoom();
QColor danger();
// Secondary text and glyphs.
QColor secondary();
// Faint fills behind controls.
QColor quaternary();
// Selected segment of the segmented picker.
QColor darkGray();
// The sidebar's panel.
QColor controlBackground();
// The toolbar's bar.
QColor barBackground();
QColor gray();

enum class TextStyle { body, headline, subheadline, caption, caption2, title, title2, title3 };
QFont font(TextStyle style, bool monospaced = false);

// The dark palette of the editor's widgets.
QPalette palette();
// Fusion with the dark palette, for the whole application.
void apply(QApplication& app);

} // namespace EditorTheme

// An icon by its symbol name ("play.fill", "scissors", ...): the desktop theme's icon where one
// matches, else one drawn by the editor, so that the editor looks the same without a theme.
QIcon editorIcon(std::string_view symbolName);

} // namespace tamrix
