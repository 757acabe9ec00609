#pragma once

#include "platform/media/FfmpegHandles.h"
#include "platform/media/SampleBuffer.h"
#include "platform/media/Time.h"

#include <functional>

namespace media {

// Turns the samples of one writer input into packets, in the codec context's time base.
// Used on one thread only. Errors throw MediaError with FFmpeg's reason.
class SampleEncoder {
  public:
    // Takes each packet; returns false when the packets are no longer wanted (the writer failed).
    using PacketHandler = std::function<bool(PacketPtr)>;

    virtual ~SampleEncoder() = default;
    virtual const AVCodecContext& context() const = 0;
    // sinceStart: the sample's presentation time minus the session start; samples before the start
    // are dropped (audio is trimmed to it).
    virtual bool encode(const SampleBuffer& sample, Time sinceStart, const PacketHandler& handler) = 0;
    // Drains what the codec still holds.
    virtual bool flush(const PacketHandler& handler) = 0;
};

// Sends one frame (or the end, with nullptr) and hands on every packet the codec has ready.
bool sendAndDrain(AVCodecContext& codec, const AVFrame* frame, AVPacket& scratch,
                  const std::function<bool(PacketPtr)>& handler);

} // namespace media
