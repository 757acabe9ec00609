#pragma once

#include "platform/media/AudioConverter.h"
#include "platform/media/SampleEncoder.h"
#include "platform/media/WriterSettings.h"

namespace media {

// AAC-LC through FFmpeg's own encoder. Keeps the audio in step with its timestamps: a buffer that
// starts later than the audio so far is preceded by silence, one that overlaps loses the overlap.
class AudioEncoder final : public SampleEncoder {
  public:
    AudioEncoder(const AudioSettings& settings, bool globalHeader);

    const AVCodecContext& context() const override { return *codec_; }
    bool encode(const SampleBuffer& sample, Time sinceStart, const PacketHandler& handler) override;
    bool flush(const PacketHandler& handler) override;

  private:
    // Encodes every whole frame collected; with the end, the remainder too.
    bool encodeCollected(bool end, const PacketHandler& handler);

    CodecContextPtr codec_;
    AudioConverter converter_;
    FramePtr frame_;
    PacketPtr scratch_;
    int64_t nextPts_ = 0;
    bool aligned_ = false;
};

} // namespace media
