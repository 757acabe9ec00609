#include "platform/media/TempoFilter.h"

#include "platform/media/MediaError.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstring>
#include <sstream>

namespace media {
namespace {

struct InOutDeleter {
    void operator()(AVFilterInOut* io) const { avfilter_inout_free(&io); }
};
using InOutPtr = std::unique_ptr<AVFilterInOut, InOutDeleter>;

[[noreturn]] void fail(int result) {
    throw MediaError("Cannot change the audio speed: " + ffmpegErrorText(result));
}

void check(int result) {
    if (result < 0) fail(result);
}

std::string channelLayoutName(int channels) {
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    char name[64] = {};
    av_channel_layout_describe(&layout, name, sizeof name);
    av_channel_layout_uninit(&layout);
    return name;
}

} // namespace

std::vector<double> TempoFilter::stages(double factor) {
    std::vector<double> result;
    while (factor > 2.0) {
        result.push_back(2.0);
        factor /= 2.0;
    }
    while (factor < 0.5) {
        result.push_back(0.5);
        factor /= 0.5;
    }
    result.push_back(factor);
    return result;
}

TempoFilter::TempoFilter(double factor, int sampleRate, int channels)
    : sampleRate_(sampleRate), channels_(channels), graph_(avfilter_graph_alloc()) {
    if (!(factor > 0) || !std::isfinite(factor))
        throw MediaError("Cannot change the audio speed by " + std::to_string(factor));
    if (!graph_) fail(AVERROR(ENOMEM));
    std::string layout = channelLayoutName(channels);
    std::ostringstream args;
    args << "time_base=1/" << sampleRate << ":sample_rate=" << sampleRate
         << ":sample_fmt=flt:channel_layout=" << layout;
    check(avfilter_graph_create_filter(&source_, avfilter_get_by_name("abuffer"), "in", args.str().c_str(),
                                       nullptr, graph_.get()));
    check(avfilter_graph_create_filter(&sink_, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr,
                                       graph_.get()));

    std::ostringstream chain;
    chain.imbue(std::locale::classic());
    chain.precision(17);
    for (double stage : stages(factor))
        chain << "atempo=" << stage << ",";
    chain << "aformat=sample_fmts=flt:sample_rates=" << sampleRate << ":channel_layouts=" << layout;

    InOutPtr outputs(avfilter_inout_alloc());
    InOutPtr inputs(avfilter_inout_alloc());
    if (!outputs || !inputs) fail(AVERROR(ENOMEM));
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source_;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink_;
    AVFilterInOut* rawInputs = inputs.release();
    AVFilterInOut* rawOutputs = outputs.release();
    int result =
        avfilter_graph_parse_ptr(graph_.get(), chain.str().c_str(), &rawInputs, &rawOutputs, nullptr);
    avfilter_inout_free(&rawInputs);
    avfilter_inout_free(&rawOutputs);
    check(result);
    check(avfilter_graph_config(graph_.get(), nullptr));
}

void TempoFilter::push(const float* samples, int frameCount, std::vector<float>& out) {
    if (frameCount <= 0 || finished_) return;
    FramePtr frame = makeFrame();
    frame->format = AV_SAMPLE_FMT_FLT;
    frame->sample_rate = sampleRate_;
    frame->nb_samples = frameCount;
    av_channel_layout_default(&frame->ch_layout, channels_);
    check(av_frame_get_buffer(frame.get(), 0));
    std::memcpy(frame->data[0], samples, sizeof(float) * static_cast<size_t>(frameCount) * channels_);
    frame->pts = nextPts_;
    nextPts_ += frameCount;
    check(av_buffersrc_add_frame_flags(source_, frame.get(), 0));
    drain(out);
}

void TempoFilter::finish(std::vector<float>& out) {
    if (finished_) return;
    finished_ = true;
    check(av_buffersrc_add_frame_flags(source_, nullptr, 0));
    drain(out);
}

void TempoFilter::drain(std::vector<float>& out) {
    FramePtr frame = makeFrame();
    for (;;) {
        int result = av_buffersink_get_frame(sink_, frame.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        check(result);
        const auto* data = reinterpret_cast<const float*>(frame->data[0]);
        out.insert(out.end(), data, data + static_cast<size_t>(frame->nb_samples) * channels_);
        av_frame_unref(frame.get());
    }
}

} // namespace media
