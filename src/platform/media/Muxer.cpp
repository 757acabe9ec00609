#include "platform/media/Muxer.h"

#include "platform/media/MediaError.h"
#include "platform/media/MovieFile.h"
#include "platform/media/ThreadName.h"

namespace media {
namespace {

// Enough for a few frames of every stream at once; packets are small next to pictures.
constexpr size_t kQueueCapacity = 256;

const char* muxerName(FileType type) {
    return type == FileType::mpeg4 ? "mp4" : "mov";
}

} // namespace

Muxer::Muxer(std::filesystem::path path, FileType type) : path_(std::move(path)), queue_(kQueueCapacity) {
    AVFormatContext* created = nullptr;
    int result = avformat_alloc_output_context2(&created, nullptr, muxerName(type), path_.c_str());
    if (result < 0 || !created) throw MediaError(describe("set up", result));
    format_.reset(created);
}

Muxer::~Muxer() {
    abort();
}

std::string Muxer::describe(const char* action, int error) const {
    return std::string("Cannot ") + action + " " + path_.string() + ": " + ffmpegErrorText(error);
}

bool Muxer::needsGlobalHeader() const {
    return format_->oformat->flags & AVFMT_GLOBALHEADER;
}

int Muxer::addStream(const AVCodecContext& codec) {
    AVStream* stream = avformat_new_stream(format_.get(), nullptr);
    if (!stream) throw MediaError(describe("add a track to", AVERROR(ENOMEM)));
    int result = avcodec_parameters_from_context(stream->codecpar, &codec);
    if (result < 0) throw MediaError(describe("add a track to", result));
    stream->time_base = codec.time_base;
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO && codec.framerate.num > 0)
        stream->avg_frame_rate = codec.framerate;
    return stream->index;
}

void Muxer::setFragmentDuration(Time duration) {
    if (duration.isValid() && duration > Time::zero()) fragmentDuration_ = duration;
}

void Muxer::open(FailureHandler onFailure) {
    onFailure_ = std::move(onFailure);
    int result = openMovieFile(&format_->pb, path_, AVIO_FLAG_WRITE);
    if (result < 0) throw MediaError(describe("create", result));
    AVDictionary* options = nullptr;
    if (fragmentDuration_) {
        // An index without samples up front, then self-contained fragments.
        av_dict_set(&options, "movflags", "+empty_moov+default_base_moof", 0);
        av_dict_set_int(&options, "frag_duration", fragmentDuration_->convertScale(1'000'000).value, 0);
        timings_.assign(format_->nb_streams, {});
        // Each fragment goes to the file as soon as it is complete, not when the buffer fills.
        format_->flush_packets = 1;
        fileSync_ = std::make_unique<FileSync>(path_);
    }
    result = avformat_write_header(format_.get(), &options);
    av_dict_free(&options);
    if (result < 0) {
        closeFile();
        throw MediaError(describe("write", result));
    }
    thread_ = std::thread([this] { run(); });
    nameThread(thread_, "com.tamrix.muxer");
}

bool Muxer::write(int stream, PacketPtr packet, AVRational timeBase) {
    return queue_.push(Queued{stream, std::move(packet), timeBase});
}

void Muxer::run() {
    while (std::optional<Queued> queued = queue_.pop())
        writeOne(*queued);
}

void Muxer::writeOne(Queued& queued) {
    AVStream* stream = format_->streams[queued.stream];
    queued.packet->stream_index = queued.stream;
    av_packet_rescale_ts(queued.packet.get(), queued.timeBase, stream->time_base);
    if (fragmentDuration_) {
        const AVPacket& p = *queued.packet;
        timings_[queued.stream].push_back(PacketTiming{p.pts, p.dts, p.duration, p.flags});
    }
    int result = av_interleaved_write_frame(format_.get(), queued.packet.get());
    if (result >= 0) {
        syncFragments();
        return;
    }

    std::string reason = describe("write", result);
    {
        std::lock_guard lock(mutex_);
        if (error_) return;
        error_ = reason;
    }
    // Nothing more is written; waiting encoders are let go.
    queue_.abort();
    if (onFailure_) onFailure_(reason);
}

void Muxer::syncFragments() {
    if (!fileSync_) return;
    // The file grows only when a fragment was written: push it to the disk, so that it outlives a crash
    // of the machine too.
    int64_t written = avio_tell(format_->pb);
    if (written == syncedBytes_) return;
    syncedBytes_ = written;
    fileSync_->sync();
}

void Muxer::stopThread(bool discard) {
    if (discard)
        queue_.abort();
    else
        queue_.close();
    if (thread_.joinable()) thread_.join();
}

std::optional<std::string> Muxer::finish() {
    stopThread(false);
    std::optional<std::string> failure;
    {
        std::lock_guard lock(mutex_);
        failure = error_;
    }
    if (!format_->pb) return failure;
    if (!failure) {
        int result = av_write_trailer(format_.get());
        if (result < 0) failure = describe("finish", result);
    }
    std::optional<std::string> closing = closeFile();
    if (failure) return failure;
    if (closing) return closing;
    // The fragmented file is complete and plays either way.
    if (fragmentDuration_) indexError_ = defragmentMovie(path_, *format_, timings_);
    return std::nullopt;
}

void Muxer::abort() {
    stopThread(true);
    if (format_ && format_->pb) closeFile();
}

std::optional<std::string> Muxer::closeFile() {
    AVIOContext* pb = format_->pb;
    avio_flush(pb);
    // The flush reports a full disk only through the context.
    int pending = pb->error;
    int closed = avio_closep(&format_->pb);
    if (pending < 0) return describe("write", pending);
    if (closed < 0) return describe("close", closed);
    return std::nullopt;
}

} // namespace media
