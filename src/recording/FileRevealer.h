#pragma once

#include <filesystem>

namespace tamrix {

// Shows the file selected in the desktop's file manager (org.freedesktop.FileManager1 on the session
// bus), or opens its folder when no file manager answers. Returns at once.
void revealInFileManager(const std::filesystem::path& file);

} // namespace tamrix
