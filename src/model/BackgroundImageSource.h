#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tamrix {

// A background image: one of the built-in images or a custom image file.
struct BackgroundImageSource {
    // Display name (see backgroundDisplayName).
    std::string name;
    // The image file. For a custom image read from a project file this is first the bare file
    // name (a relative path); applying the project points it into the package.
    std::filesystem::path url;
    // Small version for the sidebar's tiles; present for built-in images only.
    std::optional<std::filesystem::path> thumbnailURL;
    bool isBuiltIn = false;

    friend bool operator==(const BackgroundImageSource&, const BackgroundImageSource&) = default;
};

// The display name of an image from its base name (the file name without its extension):
// every "-unsplash" removed, then every "-" and "_" replaced by a blank.
std::string backgroundDisplayName(std::string_view baseName);

// A custom image as the user picks it or as a project names it.
BackgroundImageSource makeCustomBackground(const std::filesystem::path& url);

} // namespace tamrix
