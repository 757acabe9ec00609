#include "platform/media/AudioMixOutput.h"

#include "platform/media/MediaError.h"

#include <algorithm>

namespace media {
namespace {

constexpr size_t kBuffersAhead = 16;

} // namespace

AudioMixOutput::AudioMixOutput(std::vector<AssetTrack> audioTracks)
    : ReaderOutput(MediaType::audio, std::move(audioTracks), "com.tamrix.media.audio-mix", kBuffersAhead) {
    for (const AssetTrack& track : tracks())
        if (track.mediaType != MediaType::audio) throw MediaError("An audio mix reads only audio tracks");
}

AudioMixOutput::~AudioMixOutput() {
    stopWorker();
}

void AudioMixOutput::prepare(const Asset& asset) {
    for (const AssetTrack& track : tracks())
        renderers_.push_back(
            std::make_unique<AudioTrackRenderer>(asset.segments(track.trackID), kSampleRate, kChannels));
}

void AudioMixOutput::produce() {
    int64_t end = 0;
    for (const auto& renderer : renderers_)
        end = std::max(end, renderer->endFrame());
    for (int64_t position = 0; position < end && !isStopping(); position += kFramesPerBuffer) {
        int frames = static_cast<int>(std::min<int64_t>(kFramesPerBuffer, end - position));
        auto audio = std::make_shared<AudioBuffer>();
        audio->sampleRate = kSampleRate;
        audio->channels = kChannels;
        audio->samples.assign(static_cast<size_t>(frames) * kChannels, 0.0f);
        for (const auto& renderer : renderers_)
            renderer->mixInto(audio->samples.data(), frames);
        SampleBuffer sample{Time{position, kSampleRate, true}, Time{frames, kSampleRate, true}, nullptr,
                            std::move(audio)};
        if (!deliver(std::move(sample))) return;
    }
}

} // namespace media
