#include "MovieProbe.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tamrix::testing {

int h264HighProfile() {
    return FF_PROFILE_H264_HIGH;
}

std::optional<MovieProbe> probeMovie(const std::filesystem::path& path) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << path;
        return std::nullopt;
    }
    avformat_find_stream_info(format, nullptr);
    MovieProbe probe;
    probe.container = format->iformat->name;
    AVPacket* packet = av_packet_alloc();
    std::vector<int> packets(format->nb_streams, 0);
    while (av_read_frame(format, packet) >= 0) {
        ++packets[packet->stream_index];
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        const AVCodecParameters* par = stream->codecpar;
        const double seconds = stream->duration > 0 ? stream->duration * av_q2d(stream->time_base) : 0;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && !probe.video)
            probe.video = MovieProbe::Video{
                avcodec_get_name(par->codec_id), par->profile, par->width, par->height, packets[i], seconds};
        if (par->codec_type == AVMEDIA_TYPE_AUDIO && !probe.audio)
            probe.audio = MovieProbe::Audio{avcodec_get_name(par->codec_id), par->sample_rate,
                                            par->ch_layout.nb_channels, seconds};
    }
    avformat_close_input(&format);
    return probe;
}

} // namespace tamrix::testing
