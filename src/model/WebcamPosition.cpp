#include "model/WebcamPosition.h"

namespace tamrix {

std::string_view rawValue(WebcamPosition position) {
    switch (position) {
    case WebcamPosition::topLeft:
        return "topLeft";
    case WebcamPosition::topRight:
        return "topRight";
    case WebcamPosition::bottomLeft:
        return "bottomLeft";
    case WebcamPosition::bottomRight:
        return "bottomRight";
    }
    return "bottomRight";
}

std::optional<WebcamPosition> webcamPositionFromRawValue(std::string_view raw) {
    for (const WebcamPosition position : allWebcamPositions)
        if (rawValue(position) == raw) return position;
    return std::nullopt;
}

} // namespace tamrix
