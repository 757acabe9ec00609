#pragma once

#include "model/ClickEvent.h"
#include "model/CodableRect.h"
#include "model/CursorPosition.h"

#include <cstdint>
#include <vector>

namespace tamrix {

// Where and how the screen was captured, the mouse samples, the clicks and which media the
// recording holds: the content of "metadata.json". Compared field by field only in tests;
// AppState treats every write of it as a change.
struct RecordingMetadata {
    using CodableRect = tamrix::CodableRect;

    double startTime = 0.0;
    // Timestamp of the last cursor sample; the recording's duration.
    double endTime = 0.0;
    CodableRect captureRect;
    std::uint32_t displayID = 0;
    std::int64_t frameRate = 60;
    // Points to pixels of the captured display.
    double displayScaleFactor = 1.0;
    std::vector<CursorPosition> cursorPositions;
    std::vector<ClickEvent> clickEvents;
    bool hasSystemAudio = false;
    bool hasMicrophoneAudio = false;
    // A "webcam.mov" lies beside the screen movie.
    bool hasWebcam = false;

    friend bool operator==(const RecordingMetadata&, const RecordingMetadata&) = default;
};

} // namespace tamrix
