#include "platform/media/SampleEncoder.h"

#include "platform/media/MediaError.h"

namespace media {

bool sendAndDrain(AVCodecContext& codec, const AVFrame* frame, AVPacket& scratch,
                  const std::function<bool(PacketPtr)>& handler) {
    int sent = avcodec_send_frame(&codec, frame);
    if (sent < 0 && !(sent == AVERROR_EOF && !frame))
        throw MediaError(std::string("Cannot encode ") + codec.codec->name + ": " + ffmpegErrorText(sent));
    for (;;) {
        int received = avcodec_receive_packet(&codec, &scratch);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0)
            throw MediaError(std::string("Cannot encode ") + codec.codec->name + ": " +
                             ffmpegErrorText(received));
        PacketPtr packet = makePacket();
        av_packet_move_ref(packet.get(), &scratch);
        if (!handler(std::move(packet))) return false;
    }
}

} // namespace media
