#pragma once

#include <filesystem>
#include <optional>

namespace tamrix {

// Asks the user for an image file of their own to put behind the video.
class BackgroundImagePanel {
  public:
    virtual ~BackgroundImagePanel() = default;
    // One JPEG, PNG or HEIC file, or none when the user cancels.
    virtual std::optional<std::filesystem::path> chooseBackgroundImage() = 0;
};

} // namespace tamrix
