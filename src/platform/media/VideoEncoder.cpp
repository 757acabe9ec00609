#include "platform/media/VideoEncoder.h"

#include "platform/media/MediaError.h"

#include <cmath>

extern "C" {
#include <libavutil/opt.h>
}

namespace media {
namespace {

const char* profileName(VideoProfile profile) {
    switch (profile) {
    case VideoProfile::baseline:
        return "baseline";
    case VideoProfile::main:
        return "main";
    case VideoProfile::high:
        return "high";
    }
    return "high";
}

void check(int result, const std::string& what) {
    if (result < 0) throw MediaError("Cannot " + what + ": " + ffmpegErrorText(result));
}

} // namespace

const char* VideoEncoder::presetFor(bool realTime) {
    return realTime ? "superfast" : "fast";
}

VideoEncoder::VideoEncoder(const VideoSettings& settings, bool realTime, bool globalHeader)
    : settings_(settings), converter_(settings.width, settings.height), scratch_(makePacket()) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) throw MediaError("The H.264 encoder libx264 is not available");
    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_) throw MediaError("Cannot allocate the H.264 encoder: " + ffmpegErrorText(AVERROR(ENOMEM)));

    AVCodecContext& c = *codec_;
    c.width = settings.width;
    c.height = settings.height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.time_base = AVRational{1, kTimescale};
    if (settings.expectedFrameRate && *settings.expectedFrameRate > 0)
        c.framerate = av_d2q(*settings.expectedFrameRate, 100000);
    c.bit_rate = settings.averageBitRate;
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_BT709;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    if (settings.keyFrameInterval && *settings.keyFrameInterval > 0) c.gop_size = *settings.keyFrameInterval;
    c.thread_count = 0; // x264 picks by the cores it may run on
    if (globalHeader) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    check(av_opt_set(c.priv_data, "preset", presetFor(realTime), 0), "set the H.264 preset");
    if (settings.profile)
        check(av_opt_set(c.priv_data, "profile", profileName(*settings.profile), 0), "set the H.264 profile");
    check(avcodec_open2(&c, codec, nullptr), "open the H.264 encoder");
}

int64_t VideoEncoder::durationOf(const SampleBuffer& sample) const {
    if (sample.duration.isValid() && sample.duration > Time::zero())
        return sample.duration.convertScale(kTimescale).value;
    if (settings_.expectedFrameRate && *settings_.expectedFrameRate > 0)
        return std::llround(kTimescale / *settings_.expectedFrameRate);
    return kTimescale / 60;
}

bool VideoEncoder::encode(const SampleBuffer& sample, Time sinceStart, const PacketHandler& handler) {
    if (!sample.video || sinceStart < Time::zero()) return true;
    Time converted = sinceStart.convertScale(kTimescale);
    if (!converted.isValid()) return true;
    int64_t pts = converted.value;
    // A frame at or before the previous one would break the file's timeline.
    if (lastPts_ && pts <= *lastPts_) return true;
    lastPts_ = pts;
    durations_[pts] = durationOf(sample);

    AVFrame& frame = converter_.convert(sample.video);
    frame.pts = pts;
    frame.pict_type = AV_PICTURE_TYPE_NONE;
    return sendAndDrain(*codec_, &frame, *scratch_,
                        [&](PacketPtr packet) { return handOn(std::move(packet), handler); });
}

bool VideoEncoder::flush(const PacketHandler& handler) {
    return sendAndDrain(*codec_, nullptr, *scratch_,
                        [&](PacketPtr packet) { return handOn(std::move(packet), handler); });
}

bool VideoEncoder::handOn(PacketPtr packet, const PacketHandler& handler) {
    auto found = durations_.find(packet->pts);
    if (found != durations_.end()) {
        packet->duration = found->second;
        durations_.erase(found);
    }
    return handler(std::move(packet));
}

} // namespace media
