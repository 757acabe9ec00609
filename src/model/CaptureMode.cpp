#include "model/CaptureMode.h"

namespace tamrix {

std::string_view rawValue(CaptureMode mode) {
    switch (mode) {
    case CaptureMode::screen:
        return "screen";
    case CaptureMode::window:
        return "window";
    case CaptureMode::area:
        return "area";
    }
    return "area";
}

std::optional<CaptureMode> captureModeFromRawValue(std::string_view raw) {
    for (const CaptureMode mode : allCaptureModes)
        if (rawValue(mode) == raw) return mode;
    return std::nullopt;
}

} // namespace tamrix
