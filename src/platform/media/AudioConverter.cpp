#include "platform/media/AudioConverter.h"

#include "platform/media/MediaError.h"

#include <algorithm>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
}

namespace media {
namespace {

void check(int result, const char* what) {
    if (result < 0) throw MediaError(std::string("Cannot ") + what + ": " + ffmpegErrorText(result));
}

} // namespace

AudioConverter::AudioConverter(int sampleRate, int channels)
    : sampleRate_(sampleRate), channels_(channels),
      fifo_(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, channels, 4096)),
      scratch_(static_cast<size_t>(channels)) {
    if (!fifo_) throw MediaError("Cannot allocate an audio queue: " + ffmpegErrorText(AVERROR(ENOMEM)));
}

void AudioConverter::prepareResampler(const AudioBuffer& buffer) {
    if (resampler_ && buffer.sampleRate == inputRate_ && buffer.channels == inputChannels_ &&
        buffer.planar == inputPlanar_)
        return;
    if (resampler_) drain(); // the old format's tail comes first

    AVChannelLayout in{};
    AVChannelLayout out{};
    av_channel_layout_default(&in, buffer.channels);
    av_channel_layout_default(&out, channels_);
    SwrContext* created = nullptr;
    int result = swr_alloc_set_opts2(&created, &out, AV_SAMPLE_FMT_FLTP, sampleRate_, &in,
                                     buffer.planar ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_FLT,
                                     buffer.sampleRate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    resampler_.reset(created);
    check(result, "set up the audio resampler");
    check(swr_init(resampler_.get()), "set up the audio resampler");
    inputRate_ = buffer.sampleRate;
    inputChannels_ = buffer.channels;
    inputPlanar_ = buffer.planar;
}

void AudioConverter::convert(const uint8_t** input, int frames) {
    int room = swr_get_out_samples(resampler_.get(), frames);
    check(room, "resample audio");
    std::vector<uint8_t*> planes(scratch_.size());
    for (size_t c = 0; c < scratch_.size(); ++c) {
        if (scratch_[c].size() < static_cast<size_t>(room)) scratch_[c].resize(static_cast<size_t>(room));
        planes[c] = reinterpret_cast<uint8_t*>(scratch_[c].data());
    }
    int produced = swr_convert(resampler_.get(), planes.data(), room, input, frames);
    check(produced, "resample audio");
    if (produced == 0) return;
    check(av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(planes.data()), produced), "queue audio");
    written_ += produced;
}

void AudioConverter::push(const AudioBuffer& buffer, int64_t skipFrames) {
    int64_t frames = buffer.frameCount() - std::max<int64_t>(0, skipFrames);
    if (frames <= 0) return;
    prepareResampler(buffer);
    size_t skip = static_cast<size_t>(std::max<int64_t>(0, skipFrames));
    std::vector<const uint8_t*> planes;
    if (buffer.planar) {
        size_t perChannel = static_cast<size_t>(buffer.frameCount());
        for (int c = 0; c < buffer.channels; ++c)
            planes.push_back(reinterpret_cast<const uint8_t*>(buffer.samples.data() + c * perChannel + skip));
    } else {
        planes.push_back(reinterpret_cast<const uint8_t*>(buffer.samples.data() + skip * buffer.channels));
    }
    convert(planes.data(), static_cast<int>(frames));
}

void AudioConverter::pushSilence(const AudioBuffer& format, int64_t frames) {
    // Through the resampler, so that the silence lands after what it still holds.
    prepareResampler(format);
    int64_t inputFrames = av_rescale(frames, format.sampleRate, sampleRate_);
    constexpr int64_t kChunk = 4096;
    size_t width = format.planar ? 1 : static_cast<size_t>(format.channels);
    std::vector<float> zeros(static_cast<size_t>(kChunk) * width, 0.0f);
    std::vector<const uint8_t*> planes(format.planar ? static_cast<size_t>(format.channels) : 1,
                                       reinterpret_cast<const uint8_t*>(zeros.data()));
    while (inputFrames > 0) {
        int count = static_cast<int>(std::min(inputFrames, kChunk));
        convert(planes.data(), count);
        inputFrames -= count;
    }
}

void AudioConverter::drain() {
    if (!resampler_) return;
    for (;;) {
        int64_t before = written_;
        convert(nullptr, 0);
        if (written_ == before) return;
    }
}

int64_t AudioConverter::position() const {
    int64_t delayed = resampler_ ? swr_get_delay(resampler_.get(), sampleRate_) : 0;
    return written_ + delayed;
}

int AudioConverter::read(AVFrame& frame, int count) {
    int taken = av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame.extended_data), count);
    check(taken, "take queued audio");
    frame.nb_samples = taken;
    return taken;
}

} // namespace media
