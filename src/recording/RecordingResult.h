#pragma once

#include "model/RecordingMetadata.h"
#include "model/TamrixError.h"
#include "platform/media/AssetWriter.h"
#include "recording/RecordingInterruption.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tamrix {

// What a recording did, in figures.
struct RecordingStats {
    // Complete frames the stream handed over while recording; each was written or dropped.
    int64_t framesOffered = 0;
    int64_t framesWritten = 0;
    // Frames the stream left out because the recorder was still busy with earlier ones.
    int64_t framesDroppedByStream = 0;
    // Frames the movie's writer could not take in time.
    int64_t framesDroppedByWriter = 0;
    // Of "recording.mov" after the stop: completed, failed or cancelled (no frame).
    media::WriterStatus writerStatus = media::WriterStatus::unknown;
    std::optional<std::string> writerError;
    // Why a complete movie stayed in fragments (it still plays; seeking in it is less exact).
    std::optional<std::string> indexError;
    // Why the stream ended by itself; none when it ran until the stop.
    std::optional<std::string> streamStopReason;

    int64_t framesDropped() const { return framesDroppedByStream + framesDroppedByWriter; }
};

// What a stop returns: the metadata to save and show, the figures, and what to tell the user.
struct RecordingResult {
    RecordingMetadata metadata;
    RecordingStats stats;
    // noRecordingData when no frame was written, assetWriterFailed when the movie could not be written
    // to its end (what was written before stays); none when the movie is whole.
    std::optional<TamrixError> error;
    // What ended the recording before the stop was asked for, if anything did.
    std::optional<RecordingInterruption> interruption;
};

} // namespace tamrix
