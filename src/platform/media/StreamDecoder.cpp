#include "platform/media/StreamDecoder.h"

#include "platform/media/MediaError.h"
#include "platform/media/MovieInput.h"
#include "platform/media/StreamTime.h"

#include <climits>

namespace media {

StreamDecoder::StreamDecoder(const std::filesystem::path& path, int streamIndex)
    : fileName_(path.string()), packet_(makePacket()), streamIndex_(streamIndex) {
    format_ = openMovieInput(path);
    if (streamIndex < 0 || static_cast<unsigned>(streamIndex) >= format_->nb_streams)
        throw MediaError("\"" + fileName_ + "\" has no stream " + std::to_string(streamIndex));

    AVStream* s = format_->streams[streamIndex];
    missingSample_ = firstMissingSample(*format_, *s);
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (static_cast<int>(i) != streamIndex) format_->streams[i]->discard = AVDISCARD_ALL;

    const AVCodec* decoder = avcodec_find_decoder(s->codecpar->codec_id);
    if (!decoder)
        throw MediaError("No decoder for the " + std::string(avcodec_get_name(s->codecpar->codec_id)) +
                         " stream of \"" + fileName_ + "\"");
    codec_.reset(avcodec_alloc_context3(decoder));
    if (!codec_) fail("decode", AVERROR(ENOMEM));
    int result = avcodec_parameters_to_context(codec_.get(), s->codecpar);
    if (result < 0) fail("decode", result);
    codec_->pkt_timebase = s->time_base;
    if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) codec_->thread_count = 0; // one per core
    result = avcodec_open2(codec_.get(), decoder, nullptr);
    if (result < 0) fail("decode", result);
}

void StreamDecoder::fail(const char* what, int result) const {
    throw MediaError("Cannot " + std::string(what) + " \"" + fileName_ + "\": " + ffmpegErrorText(result));
}

bool StreamDecoder::receive(AVFrame& frame) {
    for (;;) {
        int result = avcodec_receive_frame(codec_.get(), &frame);
        if (result == 0) return true;
        if (result == AVERROR_EOF) return false;
        if (result != AVERROR(EAGAIN)) fail("decode", result);
        if (draining_) return false;
        readPacket();
    }
}

// Feeds the decoder one packet of the stream, or the end of the stream.
void StreamDecoder::readPacket() {
    for (;;) {
        int result = av_read_frame(format_.get(), packet_.get());
        if (result == AVERROR_EOF) return drain();
        // Where a file was cut short, what it holds in full is the stream; a failure there is its end.
        if (result < 0 && missingSample_) return drain();
        if (result < 0) fail("read", result);
        if (packet_->stream_index != streamIndex_) {
            av_packet_unref(packet_.get());
            continue;
        }
        if (missingSample_ && ((packet_->flags & AV_PKT_FLAG_CORRUPT) ||
                               (packet_->dts != AV_NOPTS_VALUE && packet_->dts >= *missingSample_))) {
            av_packet_unref(packet_.get());
            return drain();
        }
        result = avcodec_send_packet(codec_.get(), packet_.get());
        av_packet_unref(packet_.get());
        if (result < 0) fail("decode", result);
        return;
    }
}

void StreamDecoder::drain() {
    draining_ = true;
    int result = avcodec_send_packet(codec_.get(), nullptr);
    if (result < 0 && result != AVERROR_EOF) fail("decode", result);
}

void StreamDecoder::seek(Time time) {
    int64_t target = streamTimestampAtOrBefore(time, stream().time_base);
    int result = avformat_seek_file(format_.get(), streamIndex_, INT64_MIN, target, target, 0);
    // Before the first key frame there is nothing at or before the time: start from the top.
    if (result < 0)
        result = avformat_seek_file(format_.get(), streamIndex_, INT64_MIN, INT64_MIN, INT64_MAX, 0);
    if (result < 0) fail("seek in", result);
    avcodec_flush_buffers(codec_.get());
    draining_ = false;
}

std::optional<Time> StreamDecoder::keyFrameAtOrBefore(Time time) const {
    AVStream* s = format_->streams[streamIndex_];
    int64_t target = streamTimestampAtOrBefore(time, s->time_base);
    const AVIndexEntry* entry = avformat_index_get_entry_from_timestamp(s, target, AVSEEK_FLAG_BACKWARD);
    if (!entry) return std::nullopt;
    return timeFromStream(entry->timestamp, s->time_base);
}

Time StreamDecoder::frameTime(const AVFrame& frame) const {
    int64_t timestamp =
        frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    Time t = timeFromStream(timestamp, stream().time_base);
    return t.isValid() ? t : Time::zero();
}

Time StreamDecoder::frameDuration(const AVFrame& frame) const {
    if (frame.pkt_duration <= 0) return Time::invalid();
    return timeFromStream(frame.pkt_duration, stream().time_base);
}

} // namespace media
