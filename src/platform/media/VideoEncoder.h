#pragma once

#include "platform/media/SampleEncoder.h"
#include "platform/media/VideoConverter.h"
#include "platform/media/WriterSettings.h"

#include <map>
#include <optional>

namespace media {

// H.264 through libx264. A real-time encoder trades compression for speed so that capture keeps up.
class VideoEncoder final : public SampleEncoder {
  public:
    // Ticks per second of the video time base: fine enough for any capture clock.
    static constexpr int kTimescale = 90000;

    VideoEncoder(const VideoSettings& settings, bool realTime, bool globalHeader);

    const AVCodecContext& context() const override { return *codec_; }
    bool encode(const SampleBuffer& sample, Time sinceStart, const PacketHandler& handler) override;
    bool flush(const PacketHandler& handler) override;

    static const char* presetFor(bool realTime);

  private:
    int64_t durationOf(const SampleBuffer& sample) const;
    bool handOn(PacketPtr packet, const PacketHandler& handler);

    VideoSettings settings_;
    CodecContextPtr codec_;
    VideoConverter converter_;
    PacketPtr scratch_;
    std::optional<int64_t> lastPts_;
    // The encoder reorders frames and keeps no durations; the muxer needs the last one.
    std::map<int64_t, int64_t> durations_;
};

} // namespace media
