#pragma once

#include "render/CursorImage.h"

#include <optional>

namespace tamrix {

// The desktop's arrow: "left_ptr" of its cursor theme at the theme's default size, one point per
// pixel; nothing when no theme has it.
std::optional<CursorImage> themeArrowCursor();

// The arrow that ships with the program.
CursorImage bundledArrowCursor();

// The theme's arrow, else the bundled one; looked up once per process.
CursorImage arrowCursor();

} // namespace tamrix
