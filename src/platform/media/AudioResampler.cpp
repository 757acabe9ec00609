#include "platform/media/AudioResampler.h"

#include "platform/media/MediaError.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>

namespace media {
namespace {

AVChannelLayout layoutOf(const AVFrame& frame) {
    AVChannelLayout layout{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame.ch_layout.nb_channels <= 0)
        av_channel_layout_default(&layout, std::max(frame.ch_layout.nb_channels, 1));
    else
        av_channel_layout_copy(&layout, &frame.ch_layout);
    return layout;
}

} // namespace

AudioResampler::AudioResampler(int sampleRate, int channels) : sampleRate_(sampleRate), channels_(channels) {}

AudioResampler::~AudioResampler() {
    av_channel_layout_uninit(&inputLayout_);
}

void AudioResampler::configure(const AVFrame& frame) {
    AVChannelLayout layout = layoutOf(frame);
    if (context_ && frame.sample_rate == inputRate_ && frame.format == inputFormat_ &&
        av_channel_layout_compare(&layout, &inputLayout_) == 0) {
        av_channel_layout_uninit(&layout);
        return;
    }
    AVChannelLayout output{};
    av_channel_layout_default(&output, channels_);
    SwrContext* raw = nullptr;
    int result =
        swr_alloc_set_opts2(&raw, &output, AV_SAMPLE_FMT_FLT, sampleRate_, &layout,
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    context_.reset(raw);
    if (result >= 0 && layout.nb_channels == 1) {
        // The default down-mix rules would put a mono source 3 dB lower on each side.
        std::vector<double> matrix(static_cast<size_t>(channels_), 1.0);
        result = swr_set_matrix(context_.get(), matrix.data(), 1);
    }
    if (result >= 0) result = swr_init(context_.get());
    av_channel_layout_uninit(&output);
    if (result < 0) {
        av_channel_layout_uninit(&layout);
        context_.reset();
        throw MediaError("Cannot convert audio: " + ffmpegErrorText(result));
    }
    av_channel_layout_uninit(&inputLayout_);
    inputLayout_ = layout;
    inputRate_ = frame.sample_rate;
    inputFormat_ = frame.format;
}

void AudioResampler::run(const uint8_t* const* input, int frameCount, std::vector<float>& out) {
    int capacity = swr_get_out_samples(context_.get(), frameCount);
    if (capacity <= 0) return;
    size_t start = out.size();
    out.resize(start + static_cast<size_t>(capacity) * channels_);
    auto* target = reinterpret_cast<uint8_t*>(out.data() + start);
    int produced =
        swr_convert(context_.get(), &target, capacity, const_cast<const uint8_t**>(input), frameCount);
    if (produced < 0) {
        out.resize(start);
        throw MediaError("Cannot convert audio: " + ffmpegErrorText(produced));
    }
    out.resize(start + static_cast<size_t>(produced) * channels_);
}

void AudioResampler::convert(const AVFrame& frame, std::vector<float>& out) {
    configure(frame);
    run(frame.extended_data, frame.nb_samples, out);
}

void AudioResampler::flush(std::vector<float>& out) {
    if (context_) run(nullptr, 0, out);
}

} // namespace media
