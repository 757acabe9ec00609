#include "render/GIFExporter.h"

#include "model/AppState.h"
#include "model/TamrixError.h"
#include "render/ExportSource.h"
#include "render/GifWriter.h"
#include "render/GpuRenderer.h"

#include <algorithm>
#include <cmath>

namespace tamrix {
namespace {

// Hundredths of a second from the start of the GIF to the start of frame `index`, rounded.
long frameStartHundredths(long index) {
    return (index * 100 + GIFExporter::framesPerSecond / 2) / GIFExporter::framesPerSecond;
}

// The frames, written as they come. Throws TamrixError.
void writeFrames(const GIFExporter::Request& request, AppState& appState, const MainExecutor& onMain) {
    ExportDestination destination(request.destination,
                                  exportSourceFiles(request.videoURL, request.backgroundSettings));
    const ExportRecording recording = openExportRecording(request.videoURL);
    const CanvasSize canvas = GIFExporter::canvasSize(request.canvasAspectRatio, recording.naturalSize());

    ExportReading reading =
        prepareExportReading(recording, request.segments, GIFExporter::framesPerSecond, canvas, false,
                             exportCompositorSetup(request, request.clickEvents, recording));
    reading.reader->startReading();

    std::optional<GifWriter> gif;
    try {
        gif.emplace(destination.temporaryPath(), static_cast<int>(canvas.width),
                    static_cast<int>(canvas.height));
    } catch (const GifWriter::Error& error) {
        throw TamrixError::exportFailed("Failed to create GIF destination: " +
                                        destination.describe(error.what()));
    }

    ExportProgress progress(reading.durationSeconds());
    long index = 0;
    while (std::optional<media::SampleBuffer> sample = reading.video->copyNextSampleBuffer()) {
        if (!sample->video) continue;
        const media::PixelBuffer& frame = *sample->video;
        gif->addFrame(frame.data(), frame.stride(), GIFExporter::frameDelayHundredths(index++));
        if (const auto fraction = progress.update(sample->presentationTime.seconds()))
            onMain([&appState, f = *fraction] { appState.setPhase(AppPhase::exporting(f)); });
    }
    // A reader that stopped on a failed frame would otherwise pass for a finished GIF.
    if (reading.reader->status() == media::ReaderStatus::failed)
        throw TamrixError::exportFailed(reading.reader->error());
    try {
        gif->finish();
    } catch (const GifWriter::Error& error) {
        throw TamrixError::exportFailed("Failed to finalize GIF: " + destination.describe(error.what()));
    }
    destination.commit();
}

} // namespace

void GIFExporter::exportGIF(const Request& request, AppState& appState, const MainExecutor& onMain,
                            const RevealFile& reveal) {
    std::optional<TamrixError> failure;
    try {
        writeFrames(request, appState, onMain);
    } catch (const std::exception& error) {
        failure = TamrixError::wrapping(TamrixError::Kind::exportFailed, error);
    }
    onMain([&appState, failure, reveal, destination = request.destination] {
        if (failure) {
            appState.presentError(*failure);
            appState.setPhase(AppPhase::previewing());
            return;
        }
        appState.setPhase(AppPhase::previewing());
        if (reveal) reveal(destination);
    });
}

CanvasSize GIFExporter::baseSize(CanvasSize naturalSize) {
    const double scale = std::min(maxWidth / naturalSize.width, 1.0);
    return {2 * std::floor(naturalSize.width * scale * 0.5),
            2 * std::floor(naturalSize.height * scale * 0.5)};
}

CanvasSize GIFExporter::canvasSize(CanvasAspectRatio ratio, CanvasSize naturalSize) {
    return outputSize(ratio, baseSize(naturalSize));
}

int GIFExporter::frameDelayHundredths(long index) {
    return static_cast<int>(frameStartHundredths(index + 1) - frameStartHundredths(index));
}

} // namespace tamrix
