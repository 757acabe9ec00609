#pragma once

#include <exception>
#include <optional>
#include <string>

namespace tamrix {

// The one error the user is shown. Thrown at the boundaries that report to the user and
// stored in AppState::error; copied freely, never written to a file.
class TamrixError : public std::exception {
  public:
    enum class Kind {
        captureStartFailed,
        assetWriterFailed,
        exportFailed,
        projectSaveFailed,
        projectOpenFailed,
        screenRecordingPermissionDenied,
        noRecordingData,
        invalidSelection,
    };

    static TamrixError captureStartFailed(std::string detail) {
        return {Kind::captureStartFailed, std::move(detail)};
    }
    static TamrixError assetWriterFailed(std::string detail) {
        return {Kind::assetWriterFailed, std::move(detail)};
    }
    static TamrixError exportFailed(std::string detail) { return {Kind::exportFailed, std::move(detail)}; }
    static TamrixError projectSaveFailed(std::string detail) {
        return {Kind::projectSaveFailed, std::move(detail)};
    }
    static TamrixError projectOpenFailed(std::string detail) {
        return {Kind::projectOpenFailed, std::move(detail)};
    }
    static TamrixError screenRecordingPermissionDenied() {
        return {Kind::screenRecordingPermissionDenied, {}};
    }
    static TamrixError noRecordingData() { return {Kind::noRecordingData, {}}; }
    static TamrixError invalidSelection() { return {Kind::invalidSelection, {}}; }

    // The error a command presents for a failure it caught: the caught error's own detail when
    // it already is a TamrixError of this kind (so the prefix stands once), else the caught
    // error's description. `kind` must be one of the five kinds with a detail.
    static TamrixError wrapping(Kind kind, const std::exception& caught);

    Kind kind() const { return kind_; }
    // The detail text of the five kinds that carry one; empty for the others.
    const std::string& detail() const { return detail_; }

    // The text of the alert.
    const std::string& errorDescription() const { return description_; }
    // The hint under the alert text, for three kinds.
    std::optional<std::string> recoverySuggestion() const;
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const TamrixError& a, const TamrixError& b) {
        return a.kind_ == b.kind_ && a.detail_ == b.detail_;
    }

  private:
    TamrixError(Kind kind, std::string detail);

    Kind kind_;
    std::string detail_;
    std::string description_;
};

} // namespace tamrix
