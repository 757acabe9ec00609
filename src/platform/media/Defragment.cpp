#include "platform/media/Defragment.h"

#include "platform/media/FfmpegHandles.h"
#include "platform/media/MediaError.h"

#include <algorithm>
#include <system_error>

namespace media {
namespace {

class RewriteFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void check(int result, const char* what) {
    if (result < 0) throw RewriteFailure(std::string("Cannot ") + what + ": " + ffmpegErrorText(result));
}

FormatContextPtr openFragmented(const std::filesystem::path& movie) {
    AVFormatContext* opened = nullptr;
    check(avformat_open_input(&opened, movie.c_str(), nullptr, nullptr), "read the fragmented movie");
    return FormatContextPtr(opened);
}

// The tracks as first written, except for the codec's setup data: the file holds H.264's in its own
// (avcC) form, which the packets read back from it follow.
OutputFormatContextPtr openPlain(const std::filesystem::path& path, const AVFormatContext& layout,
                                 const AVFormatContext& fragmented) {
    AVFormatContext* created = nullptr;
    check(avformat_alloc_output_context2(&created, layout.oformat, nullptr, path.c_str()),
          "set up the movie");
    OutputFormatContextPtr plain(created);
    if (fragmented.nb_streams != layout.nb_streams) throw RewriteFailure("The fragmented movie lost a track");
    for (unsigned i = 0; i < layout.nb_streams; ++i) {
        const AVStream* from = layout.streams[i];
        const AVCodecParameters* stored = fragmented.streams[i]->codecpar;
        AVStream* to = avformat_new_stream(plain.get(), nullptr);
        if (!to) check(AVERROR(ENOMEM), "add a track");
        check(avcodec_parameters_copy(to->codecpar, from->codecpar), "add a track");
        if (stored->codec_id != from->codecpar->codec_id)
            throw RewriteFailure("The fragmented movie holds another codec");
        av_freep(&to->codecpar->extradata);
        to->codecpar->extradata_size = 0;
        if (stored->extradata_size > 0) {
            to->codecpar->extradata =
                static_cast<uint8_t*>(av_mallocz(stored->extradata_size + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!to->codecpar->extradata) check(AVERROR(ENOMEM), "add a track");
            std::copy_n(stored->extradata, stored->extradata_size, to->codecpar->extradata);
            to->codecpar->extradata_size = stored->extradata_size;
        }
        to->time_base = from->time_base;
        to->avg_frame_rate = from->avg_frame_rate;
    }
    check(avio_open(&plain->pb, path.c_str(), AVIO_FLAG_WRITE), "create the movie");
    check(avformat_write_header(plain.get(), nullptr), "write the movie");
    return plain;
}

void copyPackets(AVFormatContext& fragmented, AVFormatContext& plain,
                 const std::vector<std::vector<PacketTiming>>& timings) {
    if (fragmented.nb_streams != timings.size()) throw RewriteFailure("The fragmented movie lost a track");
    std::vector<size_t> next(timings.size(), 0);
    PacketPtr packet = makePacket();
    for (;;) {
        int result = av_read_frame(&fragmented, packet.get());
        if (result == AVERROR_EOF) break;
        check(result, "read the fragmented movie");
        auto stream = static_cast<size_t>(packet->stream_index);
        if (stream >= timings.size() || next[stream] >= timings[stream].size())
            throw RewriteFailure("The fragmented movie holds packets that were never written");
        const PacketTiming& timing = timings[stream][next[stream]++];
        packet->pts = timing.pts;
        packet->dts = timing.dts;
        packet->duration = timing.duration;
        packet->flags = timing.flags;
        packet->pos = -1;
        av_packet_free_side_data(packet.get());
        check(av_interleaved_write_frame(&plain, packet.get()), "write the movie");
    }
    for (size_t i = 0; i < timings.size(); ++i)
        if (next[i] != timings[i].size()) throw RewriteFailure("The fragmented movie is missing packets");
    check(av_write_trailer(&plain), "finish the movie");
}

} // namespace

std::optional<std::string> defragmentMovie(const std::filesystem::path& movie, const AVFormatContext& layout,
                                           const std::vector<std::vector<PacketTiming>>& timings) {
    std::filesystem::path rewritten = movie;
    rewritten += ".rewrite";
    std::error_code error;
    try {
        FormatContextPtr fragmented = openFragmented(movie);
        OutputFormatContextPtr plain = openPlain(rewritten, layout, *fragmented);
        copyPackets(*fragmented, *plain, timings);
        int pending = plain->pb->error;
        int closed = avio_closep(&plain->pb);
        check(pending < 0 ? pending : closed, "write the movie");
    } catch (const std::exception& failure) {
        std::filesystem::remove(rewritten, error);
        return failure.what();
    }
    std::filesystem::rename(rewritten, movie, error);
    if (error) {
        std::string reason = "Cannot replace " + movie.string() + ": " + error.message();
        std::filesystem::remove(rewritten, error);
        return reason;
    }
    return std::nullopt;
}

} // namespace media
