#pragma once

#include "platform/media/AudioTrackRenderer.h"
#include "platform/media/ReaderOutput.h"

#include <memory>
#include <vector>

namespace media {

// The audio tracks of an asset mixed into one stream of interleaved 48 kHz stereo float: each
// segment at its speed with its pitch kept, silence where no track plays.
class AudioMixOutput final : public ReaderOutput {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kFramesPerBuffer = 1024;

    // Throws MediaError for a video track.
    explicit AudioMixOutput(std::vector<AssetTrack> audioTracks);
    ~AudioMixOutput() override;

  private:
    void prepare(const Asset& asset) override;
    void produce() override;

    std::vector<std::unique_ptr<AudioTrackRenderer>> renderers_;
};

} // namespace media
