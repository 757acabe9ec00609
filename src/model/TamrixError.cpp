#include "model/TamrixError.h"

namespace tamrix {

namespace {

bool hasDetail(TamrixError::Kind kind) {
    switch (kind) {
    case TamrixError::Kind::captureStartFailed:
    case TamrixError::Kind::assetWriterFailed:
    case TamrixError::Kind::exportFailed:
    case TamrixError::Kind::projectSaveFailed:
    case TamrixError::Kind::projectOpenFailed:
        return true;
    case TamrixError::Kind::screenRecordingPermissionDenied:
    case TamrixError::Kind::noRecordingData:
    case TamrixError::Kind::invalidSelection:
        return false;
    }
    return false;
}

std::string describe(TamrixError::Kind kind, const std::string& detail) {
    switch (kind) {
    case TamrixError::Kind::captureStartFailed:
        return "Failed to start screen capture: " + detail;
    case TamrixError::Kind::assetWriterFailed:
        return "Failed to write video: " + detail;
    case TamrixError::Kind::exportFailed:
        return "Export failed: " + detail;
    case TamrixError::Kind::projectSaveFailed:
        return "Failed to save project: " + detail;
    case TamrixError::Kind::projectOpenFailed:
        return "Failed to open project: " + detail;
    case TamrixError::Kind::screenRecordingPermissionDenied:
        return "Screen recording permission is required to capture your screen.";
    case TamrixError::Kind::noRecordingData:
        return "No recording data available.";
    case TamrixError::Kind::invalidSelection:
        return "Invalid screen area selected.";
    }
    return {};
}

} // namespace

TamrixError::TamrixError(Kind kind, std::string detail)
    : kind_(kind), detail_(hasDetail(kind) ? std::move(detail) : std::string()),
      description_(describe(kind_, detail_)) {}

TamrixError TamrixError::wrapping(Kind kind, const std::exception& caught) {
    if (const auto* own = dynamic_cast<const TamrixError*>(&caught); own && own->kind() == kind)
        return {kind, own->detail()};
    return {kind, caught.what()};
}

std::optional<std::string> TamrixError::recoverySuggestion() const {
    switch (kind_) {
    case Kind::captureStartFailed:
        return "Try selecting a different area or restarting the app.";
    case Kind::screenRecordingPermissionDenied:
        return "Log in to an X11 session to record the screen. Wayland sessions are not supported yet.";
    case Kind::noRecordingData:
        return "Record a screen capture first before previewing or exporting.";
    case Kind::assetWriterFailed:
    case Kind::exportFailed:
    case Kind::projectSaveFailed:
    case Kind::projectOpenFailed:
    case Kind::invalidSelection:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace tamrix
