#include "platform/media/FfmpegHandles.h"

#include "platform/media/MediaError.h"

#include <mutex>

namespace media {

void initializeFfmpeg() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_WARNING); });
}

FramePtr makeFrame() {
    FramePtr frame(av_frame_alloc());
    if (!frame) throw MediaError("Cannot allocate a frame: " + ffmpegErrorText(AVERROR(ENOMEM)));
    return frame;
}

PacketPtr makePacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet) throw MediaError("Cannot allocate a packet: " + ffmpegErrorText(AVERROR(ENOMEM)));
    return packet;
}

} // namespace media
