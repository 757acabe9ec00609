#pragma once

#include "model/BackgroundImageSource.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tamrix {

// The base names of the built-in backgrounds, in the order the sidebar shows them.
extern const std::array<std::string_view, 26> builtInBackgroundBaseNames;

// The built-in backgrounds whose image ("Backgrounds/<base>.jpeg") and thumbnail
// ("Backgrounds/Thumbnails/<base>.jpg") are both present, in base-name order. Looked up once,
// on first use, in the resource folder (see backgroundResourceFolder).
std::vector<BackgroundImageSource> builtInBackgrounds();

// The entry for one base name, or none when its image or thumbnail is missing under `folder`.
std::optional<BackgroundImageSource> makeBuiltInBackground(std::string_view baseName,
                                                           const std::filesystem::path& folder);

// The "Backgrounds" folder in use: "resources/Backgrounds" next to the executable, else
// "../share/tamrix/Backgrounds" relative to it (an installed build).
std::filesystem::path backgroundResourceFolder();

// Tests point the lookup at a folder of their own; an empty path returns to the default.
// Forgets the list looked up so far.
void setBackgroundResourceFolderForTesting(const std::filesystem::path& folder);

} // namespace tamrix
