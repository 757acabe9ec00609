#include "model/TamrixError.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tamrix {
namespace {

struct ErrorCase {
    TamrixError error;
    const char* description;
    std::optional<std::string> suggestion;
};

TEST(TamrixError, DescriptionsAndSuggestions) {
    const ErrorCase cases[] = {
        {TamrixError::captureStartFailed(""),
         "Failed to start screen capture: ", "Try selecting a different area or restarting the app."},
        {TamrixError::captureStartFailed("Display not found"),
         "Failed to start screen capture: Display not found",
         "Try selecting a different area or restarting the app."},
        {TamrixError::assetWriterFailed("Failed to create writer"),
         "Failed to write video: Failed to create writer", std::nullopt},
        {TamrixError::exportFailed("Missing source frame"), "Export failed: Missing source frame",
         std::nullopt},
        {TamrixError::projectSaveFailed("No recording metadata available"),
         "Failed to save project: No recording metadata available", std::nullopt},
        {TamrixError::projectOpenFailed("x"), "Failed to open project: x", std::nullopt},
        {TamrixError::screenRecordingPermissionDenied(),
         "Screen recording permission is required to capture your screen.",
         "Log in to an X11 session to record the screen. Wayland sessions are not supported yet."},
        {TamrixError::noRecordingData(), "No recording data available.",
         "Record a screen capture first before previewing or exporting."},
        {TamrixError::invalidSelection(), "Invalid screen area selected.", std::nullopt},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(c.error.errorDescription(), c.description);
        EXPECT_STREQ(c.error.what(), c.description);
        EXPECT_EQ(c.error.recoverySuggestion(), c.suggestion) << c.description;
    }
}

TEST(TamrixError, WrappingNamesTheCauseOnce) {
    const TamrixError writer = TamrixError::assetWriterFailed("Failed to create writer");
    EXPECT_EQ(TamrixError::wrapping(TamrixError::Kind::captureStartFailed, writer).errorDescription(),
              "Failed to start screen capture: Failed to write video: Failed to create writer");
    const TamrixError start = TamrixError::captureStartFailed("Display not found");
    EXPECT_EQ(TamrixError::wrapping(TamrixError::Kind::captureStartFailed, start).errorDescription(),
              "Failed to start screen capture: Display not found");
    EXPECT_EQ(TamrixError::wrapping(TamrixError::Kind::projectOpenFailed, std::runtime_error("Bad file")),
              TamrixError::projectOpenFailed("Bad file"));
}

TEST(TamrixError, IsThrownAndCaughtAsAnException) {
    try {
        throw TamrixError::exportFailed("Missing source frame");
    } catch (const std::exception& caught) {
        EXPECT_STREQ(caught.what(), "Export failed: Missing source frame");
    }
}

} // namespace
} // namespace tamrix
