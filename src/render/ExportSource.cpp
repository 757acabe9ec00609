#include "render/ExportSource.h"

#include "model/TamrixError.h"
#include "platform/media/TimeScaling.h"

namespace tamrix {

ExportRecording openExportRecording(const std::filesystem::path& videoURL) {
    std::shared_ptr<media::FileAsset> asset = media::Asset::open(videoURL);
    const std::vector<media::AssetTrack> video = asset->media::Asset::tracks(media::MediaType::video);
    if (video.empty()) throw TamrixError::exportFailed("No video track found");
    return {std::move(asset), video.front()};
}

ExportReading prepareExportReading(const ExportRecording& recording,
                                   const std::vector<TimelineSegment>& segments, int fps, CanvasSize canvas,
                                   bool withAudio, ZoomCompositorSetup setup) {
    ExportReading reading;
    reading.composition = buildSegmentComposition(recording.asset, recording.videoTrack, segments);
    const SegmentComposition& built = reading.composition;
    // An empty timeline (no segments, or none with any length) would "succeed" with a file
    // without frames.
    if (media::stepsToCover(built.asset->duration(), media::Time{1, fps, true}) == 0)
        throw TamrixError::exportFailed("Nothing to export: the timeline's segments have no length");
    media::VideoComposition videoComposition = makeVideoComposition(
        *built.asset, built.videoTrack, fps, static_cast<int>(canvas.width), static_cast<int>(canvas.height));

    reading.reader = std::make_unique<media::AssetReader>(built.asset);
    reading.video = std::make_shared<media::VideoCompositionOutput>(
        std::vector<media::AssetTrack>{built.videoTrack}, std::move(videoComposition));
    reading.reader->addOutput(reading.video);
    if (withAudio && !built.audioTracks.empty()) {
        reading.audio = std::make_shared<media::AudioMixOutput>(built.audioTracks);
        reading.reader->addOutput(reading.audio);
    }

    setup.timeMapper = built.timeMapper;
    configureZoomCompositor(reading.video->compositor(), setup);
    return reading;
}

std::filesystem::path webcamMovieBeside(const std::filesystem::path& videoURL) {
    return videoURL.parent_path() / "webcam.mov";
}

std::vector<ExportSourceFile> exportSourceFiles(const std::filesystem::path& videoURL,
                                                const BackgroundSettings& backgroundSettings) {
    std::vector<ExportSourceFile> files{{videoURL, "the recording being exported"},
                                        {webcamMovieBeside(videoURL), "the recording's webcam movie"}};
    if (const auto* image = std::get_if<BackgroundImageSource>(&backgroundSettings.type))
        files.push_back({image->url, "the background image"});
    return files;
}

} // namespace tamrix
