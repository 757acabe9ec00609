#pragma once

#include <QColor>
#include <QIcon>
#include <string_view>
#include <vector>

namespace tamrix {

// `editorIcon` (EditorTheme.h) picks the desktop theme's icon first; these are the editor's own.

// The editor's drawing of a symbol: a white glyph on transparent, sharp at any size, faded when
// disabled. Null for a name the editor does not draw.
QIcon drawnEditorIcon(std::string_view symbolName);

// `editorIcon` in one colour, the glyph's own alpha kept: themes draw their symbols dark or in colour,
// which the editor's dark surfaces cannot take.
QIcon editorIcon(std::string_view symbolName, const QColor& color);

// Every symbol name the editor's widgets show, each with a drawing.
const std::vector<std::string_view>& editorIconSymbols();

} // namespace tamrix
