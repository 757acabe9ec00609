#include "render/VideoExporter.h"

#include "model/EditLimits.h"
#include "model/TamrixError.h"
#include "platform/media/AssetWriter.h"
#include "render/ExportSource.h"
#include "render/SamplePump.h"

#include <future>

namespace tamrix {
namespace {

std::string writerError(const media::AssetWriter& writer) {
    return writer.error().value_or("Unknown error");
}

} // namespace

using ExportResolution = VideoExporter::ExportResolution;

std::string_view rawValue(ExportResolution resolution) {
    switch (resolution) {
    case ExportResolution::original:
        return "Original";
    case ExportResolution::fourK:
        return "4K (3840x2160)";
    case ExportResolution::hd1080:
        return "1080p";
    case ExportResolution::hd720:
        return "720p";
    }
    return "Original";
}

std::optional<ExportResolution> exportResolutionFromRawValue(std::string_view raw) {
    for (const ExportResolution resolution : VideoExporter::allResolutions)
        if (rawValue(resolution) == raw) return resolution;
    return std::nullopt;
}

CanvasSize VideoExporter::baseSize(ExportResolution resolution, CanvasSize naturalSize) {
    switch (resolution) {
    case ExportResolution::original:
        return naturalSize;
    case ExportResolution::fourK:
        return {3840, 2160};
    case ExportResolution::hd1080:
        return {1920, 1080};
    case ExportResolution::hd720:
        return {1280, 720};
    }
    return naturalSize;
}

void VideoExporter::exportVideo(const Request& request, const MainExecutor& onMain,
                                const std::function<void(double)>& progress) {
    ExportDestination destination(request.to,
                                  exportSourceFiles(request.videoURL, request.backgroundSettings));
    const ExportRecording recording = openExportRecording(request.videoURL);
    const CanvasSize canvas =
        canvasSize(request.resolution, request.canvasAspectRatio, recording.naturalSize());
    const int width = static_cast<int>(canvas.width), height = static_cast<int>(canvas.height);
    const int fps = static_cast<int>(boundedFrameRate(request.metadata.frameRate));
    ExportReading reading = prepareExportReading(
        recording, request.segments, fps, canvas, true,
        exportCompositorSetup(request, request.clickEvents.value_or(request.metadata.clickEvents),
                              recording));

    // The queues outlive the writer, whose inputs may still post to them while it goes.
    media::SerialQueue videoQueue("com.tamrix.export.video");
    media::SerialQueue audioQueue("com.tamrix.export.audio");
    media::AssetWriter writer(destination.temporaryPath(), media::FileType::mpeg4);
    media::VideoSettings videoSettings;
    videoSettings.width = width;
    videoSettings.height = height;
    videoSettings.averageBitRate = videoBitRate;
    videoSettings.expectedFrameRate = static_cast<double>(fps);
    videoSettings.profile = media::VideoProfile::high;
    auto videoInput = media::WriterInput::makeVideo(videoSettings);
    writer.add(videoInput);
    std::shared_ptr<media::WriterInput> audioInput;
    if (reading.audio) {
        audioInput = media::WriterInput::makeAudio({audioSampleRate, audioChannels, audioBitRate});
        writer.add(audioInput);
    }

    // Neither can start without the other doing any good: fail before composing a single frame.
    if (!reading.reader->startReading()) throw TamrixError::exportFailed(reading.reader->error());
    if (!writer.startWriting()) {
        reading.reader->cancelReading();
        throw TamrixError::exportFailed(destination.describe(writerError(writer)));
    }
    writer.startSession(media::Time::zero());

    ExportProgress throttle(reading.durationSeconds()); // touched only by the video pump
    media::TaskGroup group;
    SamplePump videoPump(reading.video, videoInput, group, [&](const media::SampleBuffer& sample) {
        if (const auto fraction = throttle.update(sample.presentationTime.seconds()))
            onMain([progress, f = *fraction] { progress(f); });
    });
    std::optional<SamplePump> audioPump;
    if (reading.audio && audioInput) audioPump.emplace(reading.audio, audioInput, group);
    videoPump.start(videoQueue);
    if (audioPump) audioPump->start(audioQueue);
    group.wait();

    std::promise<void> finished;
    writer.finishWriting([&finished] { finished.set_value(); });
    finished.get_future().wait();

    // A reader that stopped on a failed frame leaves a cut-short movie that must not pass as done.
    if (reading.reader->status() == media::ReaderStatus::failed)
        throw TamrixError::exportFailed(reading.reader->error());
    if (writer.status() == media::WriterStatus::failed)
        throw TamrixError::exportFailed(destination.describe(writerError(writer)));
    destination.commit();
}

CanvasSize VideoExporter::canvasSize(ExportResolution resolution, CanvasAspectRatio ratio,
                                     CanvasSize naturalSize) {
    return outputSize(ratio, baseSize(resolution, naturalSize));
}

} // namespace tamrix
