#include "platform/media/AudioEncoder.h"

#include "platform/media/MediaError.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace media {
namespace {

// Timestamp jitter of live sources stays below this; only larger drift is corrected (at 48 kHz, 20 ms).
constexpr int64_t kDriftToleranceFrames = 960;

void check(int result, const std::string& what) {
    if (result < 0) throw MediaError("Cannot " + what + ": " + ffmpegErrorText(result));
}

} // namespace

AudioEncoder::AudioEncoder(const AudioSettings& settings, bool globalHeader)
    : converter_(settings.sampleRate, settings.channels), frame_(makeFrame()), scratch_(makePacket()) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) throw MediaError("The AAC encoder is not available");
    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_) throw MediaError("Cannot allocate the AAC encoder: " + ffmpegErrorText(AVERROR(ENOMEM)));

    AVCodecContext& c = *codec_;
    c.sample_fmt = AV_SAMPLE_FMT_FLTP;
    c.sample_rate = settings.sampleRate;
    av_channel_layout_default(&c.ch_layout, settings.channels);
    c.bit_rate = settings.bitRate;
    c.profile = FF_PROFILE_AAC_LOW;
    c.time_base = AVRational{1, settings.sampleRate};
    if (globalHeader) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(&c, codec, nullptr), "open the AAC encoder");

    frame_->format = AV_SAMPLE_FMT_FLTP;
    frame_->sample_rate = c.sample_rate;
    frame_->nb_samples = c.frame_size;
    check(av_channel_layout_copy(&frame_->ch_layout, &c.ch_layout), "set up an audio frame");
    check(av_frame_get_buffer(frame_.get(), 0), "allocate an audio frame");
}

bool AudioEncoder::encode(const SampleBuffer& sample, Time sinceStart, const PacketHandler& handler) {
    const AudioBuffer& audio = *sample.audio;
    int rate = codec_->sample_rate;
    Time start = sinceStart.convertScale(rate);
    if (!start.isValid() || audio.frameCount() == 0) return true;

    // Where this buffer belongs against where the audio so far ends, in output frames.
    int64_t offset = start.value - converter_.position();
    bool resync = !aligned_ || std::llabs(offset) > kDriftToleranceFrames;
    int64_t skip = 0;
    if (resync && offset > 0) {
        // A second at a time, so that a long gap is encoded as it goes instead of piling up.
        for (int64_t left = offset; left > 0; left -= rate) {
            converter_.pushSilence(audio, std::min<int64_t>(left, rate));
            if (!encodeCollected(false, handler)) return false;
        }
    } else if (resync && offset < 0) {
        skip = static_cast<int64_t>(std::llround(static_cast<double>(-offset) * audio.sampleRate / rate));
    }
    aligned_ = true;
    converter_.push(audio, skip);
    return encodeCollected(false, handler);
}

bool AudioEncoder::encodeCollected(bool end, const PacketHandler& handler) {
    int frameSize = codec_->frame_size;
    while (converter_.available() >= frameSize || (end && converter_.available() > 0)) {
        check(av_frame_make_writable(frame_.get()), "reuse an audio frame");
        frame_->nb_samples = frameSize;
        int taken = converter_.read(*frame_, frameSize);
        frame_->pts = nextPts_;
        nextPts_ += taken;
        if (!sendAndDrain(*codec_, frame_.get(), *scratch_, handler)) return false;
    }
    return true;
}

bool AudioEncoder::flush(const PacketHandler& handler) {
    if (aligned_) {
        converter_.drain();
        if (!encodeCollected(true, handler)) return false;
    }
    return sendAndDrain(*codec_, nullptr, *scratch_, handler);
}

} // namespace media
