#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tamrix {

// The corner of the canvas that holds the webcam bubble. In JSON it is the bare raw string.
enum class WebcamPosition { topLeft, topRight, bottomLeft, bottomRight };

inline constexpr std::array<WebcamPosition, 4> allWebcamPositions{
    WebcamPosition::topLeft, WebcamPosition::topRight, WebcamPosition::bottomLeft,
    WebcamPosition::bottomRight};

// The raw strings equal the case names: "topLeft", "topRight", "bottomLeft", "bottomRight".
std::string_view rawValue(WebcamPosition position);
std::optional<WebcamPosition> webcamPositionFromRawValue(std::string_view raw);

} // namespace tamrix
