#include "model/CanvasAspectRatio.h"
#include "model/CaptureMode.h"
#include "model/WebcamPosition.h"

#include <gtest/gtest.h>

namespace tamrix {
namespace {

TEST(RawValues, EveryCaseRoundTripsThroughItsRawString) {
    std::vector<std::string> capture, webcam, ratio;
    for (const CaptureMode mode : allCaptureModes) {
        capture.emplace_back(rawValue(mode));
        EXPECT_EQ(captureModeFromRawValue(rawValue(mode)), mode);
    }
    for (const WebcamPosition position : allWebcamPositions) {
        webcam.emplace_back(rawValue(position));
        EXPECT_EQ(webcamPositionFromRawValue(rawValue(position)), position);
    }
    for (const CanvasAspectRatio r : allCanvasAspectRatios) {
        ratio.emplace_back(rawValue(r));
        EXPECT_EQ(canvasAspectRatioFromRawValue(rawValue(r)), r);
    }
    EXPECT_EQ(capture, (std::vector<std::string>{"screen", "window", "area"}));
    EXPECT_EQ(webcam, (std::vector<std::string>{"topLeft", "topRight", "bottomLeft", "bottomRight"}));
    EXPECT_EQ(ratio, (std::vector<std::string>{"Auto", "16:9", "4:3", "1:1", "9:16"}));
}

TEST(RawValues, OtherStringsAreRejectedCaseSensitively) {
    EXPECT_FALSE(canvasAspectRatioFromRawValue("auto"));
    EXPECT_FALSE(canvasAspectRatioFromRawValue("21:9"));
    EXPECT_FALSE(webcamPositionFromRawValue("TopLeft"));
    EXPECT_FALSE(webcamPositionFromRawValue("center"));
    EXPECT_FALSE(captureModeFromRawValue("Screen"));
}

} // namespace
} // namespace tamrix
