#pragma once

#include "model/BackgroundSettings.h"
#include "model/CanvasAspectRatio.h"
#include "model/ClickEvent.h"
#include "model/RecordingMetadata.h"
#include "model/TimelineSegment.h"
#include "model/WebcamPosition.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamrix {

// The content of "project.json" in a project package.
struct ProjectData {
    // Written as 1; any whole number is read and none changes the meaning.
    std::int64_t version = 1;
    std::string recordingName;
    RecordingMetadata metadata;
    std::vector<ClickEvent> editableClickEvents;
    std::vector<TimelineSegment> segments;
    BackgroundSettings backgroundSettings;
    // The four below may be absent from a file; these are the values they then take.
    CanvasAspectRatio canvasAspectRatio = CanvasAspectRatio::automatic;
    double cursorScale = 1.0;
    WebcamPosition webcamPosition = WebcamPosition::bottomRight;
    double webcamSize = 0.2;

    friend bool operator==(const ProjectData&, const ProjectData&) = default;
};

// Pretty-printed with the keys sorted at every level. Throws JsonEncodeError.
std::string encodeProjectJson(const ProjectData& project);

// Throws JsonDecodeError. Built-in backgrounds are looked up in `builtIns`.
ProjectData decodeProjectJson(std::string_view text, const std::vector<BackgroundImageSource>& builtIns);
// As above, with the built-in backgrounds of this installation.
ProjectData decodeProjectJson(std::string_view text);

} // namespace tamrix
