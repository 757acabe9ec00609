// Transcodes a movie the way the MP4 export does, with a compositor that passes the source frame
// through: a video-composition output and the audio mix, read into the asset writer with the
// export's H.264 and AAC settings, each fed by the export's SamplePump on its own queue. Prints the wall time
// and the peak resident memory. Run by bench/transcode_vs_ffmpeg.
//   tamrix_transcode IN.mov OUT.mp4
//   tamrix_transcode --preset        (the x264 preset of the export)
#include "platform/media/AssetReader.h"
#include "platform/media/AssetWriter.h"
#include "platform/media/AudioMixOutput.h"
#include "platform/media/CompositionRequest.h"
#include "platform/media/FileAsset.h"
#include "platform/media/MediaError.h"
#include "platform/media/SerialQueue.h"
#include "platform/media/TaskGroup.h"
#include "platform/media/VideoCompositionOutput.h"
#include "platform/media/VideoEncoder.h"
#include "platform/media/WriterInput.h"
#include "render/SamplePump.h"
#include "render/VideoExporter.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>

namespace {

class PassThroughCompositor final : public media::VideoCompositor {
  public:
    void startRequest(std::shared_ptr<media::CompositionRequest> request) override {
        const std::vector<int32_t> tracks = request->sourceTrackIDs();
        media::PixelBufferRef frame = tracks.empty() ? nullptr : request->sourceFrame(tracks.front());
        if (frame)
            request->finish(std::move(frame));
        else
            request->finishWithError("No source frame at " +
                                     std::to_string(request->compositionTime().seconds()) + " s");
    }
};

// Returns the failure's text, or nothing when the movie was written.
std::optional<std::string> transcode(const std::filesystem::path& from, const std::filesystem::path& to) {
    using tamrix::VideoExporter;
    std::shared_ptr<media::FileAsset> asset = media::Asset::open(from);
    const std::vector<media::AssetTrack> videoTracks = asset->media::Asset::tracks(media::MediaType::video);
    if (videoTracks.empty()) return "no video track in " + from.string();
    const media::AssetTrack& video = videoTracks.front();
    const int fps = static_cast<int>(std::lround(video.nominalFrameRate > 0 ? video.nominalFrameRate : 60));

    media::VideoComposition composition;
    composition.frameDuration = media::Time{1, fps, true};
    composition.renderSize = video.naturalSize;
    auto instruction = std::make_shared<media::VideoCompositionInstruction>();
    instruction->timeRange = media::TimeRange{media::Time::zero(), asset->duration()};
    instruction->requiredSourceTrackIDs = {video.trackID};
    composition.instructions = {instruction};
    composition.compositorFactory = [] { return std::make_shared<PassThroughCompositor>(); };

    media::AssetReader reader(asset);
    auto videoOutput = std::make_shared<media::VideoCompositionOutput>(videoTracks, composition);
    reader.addOutput(videoOutput);
    const std::vector<media::AssetTrack> audioTracks = asset->media::Asset::tracks(media::MediaType::audio);
    std::shared_ptr<media::AudioMixOutput> audioOutput;
    if (!audioTracks.empty()) {
        audioOutput = std::make_shared<media::AudioMixOutput>(audioTracks);
        reader.addOutput(audioOutput);
    }

    media::SerialQueue videoQueue("com.tamrix.export.video");
    media::SerialQueue audioQueue("com.tamrix.export.audio");
    media::AssetWriter writer(to, media::FileType::mpeg4);
    media::VideoSettings videoSettings;
    videoSettings.width = video.naturalSize.width;
    videoSettings.height = video.naturalSize.height;
    videoSettings.averageBitRate = VideoExporter::videoBitRate;
    videoSettings.expectedFrameRate = static_cast<double>(fps);
    videoSettings.profile = media::VideoProfile::high;
    auto videoInput = media::WriterInput::makeVideo(videoSettings);
    writer.add(videoInput);
    std::shared_ptr<media::WriterInput> audioInput;
    if (audioOutput) {
        audioInput = media::WriterInput::makeAudio(
            {VideoExporter::audioSampleRate, VideoExporter::audioChannels, VideoExporter::audioBitRate});
        writer.add(audioInput);
    }

    if (!reader.startReading()) return reader.error();
    if (!writer.startWriting()) return writer.error().value_or("the writer did not start");
    writer.startSession(media::Time::zero());

    media::TaskGroup group;
    tamrix::SamplePump videoPump(videoOutput, videoInput, group);
    std::optional<tamrix::SamplePump> audioPump;
    if (audioOutput) audioPump.emplace(audioOutput, audioInput, group);
    videoPump.start(videoQueue);
    if (audioPump) audioPump->start(audioQueue);
    group.wait();

    std::promise<void> finished;
    writer.finishWriting([&finished] { finished.set_value(); });
    finished.get_future().wait();

    if (reader.status() != media::ReaderStatus::completed) return "reading failed: " + reader.error();
    if (writer.status() != media::WriterStatus::completed) return writer.error().value_or("writing failed");
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--preset") == 0) {
        std::printf("%s\n", media::VideoEncoder::presetFor(false));
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.mov OUT.mp4 | --preset\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::optional<std::string> failure;
    try {
        failure = transcode(argv[1], argv[2]);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failure) {
        std::fprintf(stderr, "transcode failed: %s\n", failure->c_str());
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("seconds %.3f peak_rss_kib %ld\n", seconds, usage.ru_maxrss);
    return 0;
}
