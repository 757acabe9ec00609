#pragma once

#include "model/BackgroundSettings.h"
#include "model/CanvasAspectRatio.h"
#include "model/TimelineSegment.h"
#include "platform/media/AssetReader.h"
#include "platform/media/AudioMixOutput.h"
#include "platform/media/FileAsset.h"
#include "platform/media/VideoCompositionOutput.h"
#include "render/ExportDestination.h"
#include "render/SegmentComposition.h"
#include "render/ZoomCompositorSetup.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace tamrix {

// The recording an export reads: the movie and its first video track.
struct ExportRecording {
    std::shared_ptr<media::FileAsset> asset;
    media::AssetTrack videoTrack;

    CanvasSize naturalSize() const {
        return {static_cast<double>(videoTrack.naturalSize.width),
                static_cast<double>(videoTrack.naturalSize.height)};
    }
};

// Throws TamrixError "No video track found", or the media layer's error for a file it can't read.
ExportRecording openExportRecording(const std::filesystem::path& videoURL);

// The edited timeline of a recording, read as composed frames of the canvas size and, when asked
// and there is any, its audio mixed to 48 kHz stereo. The reader has not started.
struct ExportReading {
    SegmentComposition composition;
    std::unique_ptr<media::AssetReader> reader;
    std::shared_ptr<media::VideoCompositionOutput> video;
    std::shared_ptr<media::AudioMixOutput> audio; // null without audio

    double durationSeconds() const { return composition.asset->duration().seconds(); }
};

// Builds the composition of the segments, its reader and outputs, and configures the compositor
// made for the video output with `setup` (whose time mapper it fills in). Throws TamrixError for
// an edit that gives not one frame, else what buildSegmentComposition or the media layer throws.
ExportReading prepareExportReading(const ExportRecording& recording,
                                   const std::vector<TimelineSegment>& segments, int fps, CanvasSize canvas,
                                   bool withAudio, ZoomCompositorSetup setup);

// The webcam movie beside a recording movie.
std::filesystem::path webcamMovieBeside(const std::filesystem::path& videoURL);

// The compositor set-up of either exporter's request, zooming at `clicks`.
template <typename Request>
ZoomCompositorSetup exportCompositorSetup(const Request& request, std::vector<ClickEvent> clicks,
                                          const ExportRecording& recording) {
    ZoomCompositorSetup setup;
    setup.clicks = std::move(clicks);
    setup.videoSize = {recording.naturalSize().width, recording.naturalSize().height};
    setup.backgroundSettings = request.backgroundSettings;
    setup.displayScaleFactor = request.metadata.displayScaleFactor;
    setup.cursorPositions = request.cursorPositions;
    setup.cursorScale = request.cursorScale;
    if (request.metadata.hasWebcam) setup.webcamURL = webcamMovieBeside(request.videoURL);
    setup.webcamPosition = request.webcamPosition;
    setup.webcamSizeFraction = request.webcamSize;
    setup.makeRenderer = request.makeRenderer;
    return setup;
}

// What an export of the recording reads and so must never write over: the movie, the webcam movie
// beside it and the background image.
std::vector<ExportSourceFile> exportSourceFiles(const std::filesystem::path& videoURL,
                                                const BackgroundSettings& backgroundSettings);

} // namespace tamrix
