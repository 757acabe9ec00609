#include "platform/media/Defragment.h"

#include "platform/media/FfmpegHandles.h"
#include "platform/media/MediaError.h"
#include "platform/media/MovieBoxes.h"
#include "platform/media/MovieFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <string_view>

namespace media {
namespace {

class RewriteFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void check(int result, const char* what) {
    if (result < 0) throw RewriteFailure(std::string("Cannot ") + what + ": " + ffmpegErrorText(result));
}

[[noreturn]] void broken() {
    throw RewriteFailure("The fragmented movie holds a broken box");
}

std::string_view child(std::string_view payload, std::string_view type) {
    auto found = findChildBox(payload, type);
    if (!found) throw RewriteFailure("The fragmented movie has no " + std::string(type) + " box");
    return *found;
}

// One track of the starting index: its number, sample description and default sample size.
struct TrackLayout {
    uint32_t trackID = 0;
    std::string sampleDescription; // the whole stsd box
    std::optional<uint32_t> defaultSampleSize;
};

// Samples of one track that lie one after the other.
struct Chunk {
    uint64_t offset = 0;
    std::vector<uint32_t> sizes;
};

struct Fragmented {
    uint64_t indexOffset = 0; // of the starting index; the fragments follow it
    std::vector<BoxHeader> fragments;
    std::vector<TrackLayout> tracks;
};

Fragmented scanTopLevel(const MovieFile& file) {
    Fragmented movie;
    bool seenIndex = false;
    uint64_t at = 0;
    while (at < file.size()) {
        std::string bytes = file.read(at, 16);
        if (bytes.size() < 8) broken();
        BoxHeader box = readBoxHeader(bytes, at, file.size());
        if (!seenIndex) {
            if (box.type == "moov") {
                seenIndex = true;
                movie.indexOffset = at;
            }
        } else if (box.type == "moof") {
            movie.fragments.push_back(box);
        } else if (box.type == "moov" ||
                   (box.type != "mdat" && box.type != "mfra" && box.type != "free" && box.type != "skip")) {
            throw RewriteFailure("The fragmented movie holds an unexpected " + box.type + " box");
        }
        at += box.size;
    }
    if (!seenIndex) throw RewriteFailure("The fragmented movie has no index");
    return movie;
}

std::vector<TrackLayout> readTracks(std::string_view moov) {
    std::vector<TrackLayout> tracks;
    for (const BoxHeader& box : childBoxes(moov)) {
        if (box.type != "trak") continue;
        std::string_view trak = boxPayload(moov, box);
        BoxFields tkhd(child(trak, "tkhd"));
        uint32_t version = tkhd.u32() >> 24;
        tkhd.skip(version == 1 ? 16 : 8);
        TrackLayout track;
        track.trackID = tkhd.u32();
        std::string_view stbl = child(child(child(trak, "mdia"), "minf"), "stbl");
        for (const BoxHeader& entry : childBoxes(stbl))
            if (entry.type == "stsd")
                track.sampleDescription = std::string(stbl.substr(entry.offset, entry.size));
        if (track.sampleDescription.empty()) throw RewriteFailure("The fragmented movie has no stsd box");
        tracks.push_back(std::move(track));
    }
    if (auto mvex = findChildBox(moov, "mvex")) {
        for (const BoxHeader& box : childBoxes(*mvex)) {
            if (box.type != "trex") continue;
            BoxFields trex(boxPayload(*mvex, box));
            trex.skip(4);
            uint32_t trackID = trex.u32();
            trex.skip(8);
            uint32_t size = trex.u32();
            for (TrackLayout& track : tracks)
                if (track.trackID == trackID) track.defaultSampleSize = size;
        }
    }
    return tracks;
}

// The samples of every track, fragment by fragment, where they lie in the file.
std::vector<std::vector<Chunk>> readFragments(const MovieFile& file, const Fragmented& movie) {
    std::map<uint32_t, size_t> trackIndex;
    for (size_t i = 0; i < movie.tracks.size(); ++i)
        trackIndex[movie.tracks[i].trackID] = i;
    std::vector<std::vector<Chunk>> chunks(movie.tracks.size());
    for (const BoxHeader& moof : movie.fragments) {
        std::string box = file.read(moof.offset, moof.size);
        std::string_view payload = std::string_view(box).substr(moof.headerSize);
        uint64_t dataEnd = moof.offset; // where the previous track's data ended
        bool firstTrack = true;
        for (const BoxHeader& traf : childBoxes(payload)) {
            if (traf.type != "traf") continue;
            std::string_view trafPayload = boxPayload(payload, traf);
            BoxFields tfhd(child(trafPayload, "tfhd"));
            uint32_t flags = tfhd.u32() & 0xffffff;
            auto found = trackIndex.find(tfhd.u32());
            if (found == trackIndex.end())
                throw RewriteFailure("The fragmented movie holds an unknown track");
            uint64_t base = firstTrack || (flags & 0x20000) ? moof.offset : dataEnd;
            if (flags & 0x1) base = tfhd.u64();
            if (flags & 0x2) tfhd.skip(4);
            if (flags & 0x8) tfhd.skip(4);
            std::optional<uint32_t> defaultSize = movie.tracks[found->second].defaultSampleSize;
            if (flags & 0x10) defaultSize = tfhd.u32();
            firstTrack = false;

            uint64_t next = base;
            for (const BoxHeader& run : childBoxes(trafPayload)) {
                if (run.type != "trun") continue;
                BoxFields trun(boxPayload(trafPayload, run));
                uint32_t runFlags = trun.u32() & 0xffffff;
                uint32_t count = trun.u32();
                Chunk chunk;
                chunk.offset = next;
                if (runFlags & 0x1) chunk.offset = base + static_cast<int32_t>(trun.u32());
                if (runFlags & 0x4) trun.skip(4);
                uint64_t length = 0;
                for (uint32_t i = 0; i < count; ++i) {
                    if (runFlags & 0x100) trun.skip(4);
                    uint32_t size = 0;
                    if (runFlags & 0x200)
                        size = trun.u32();
                    else if (defaultSize)
                        size = *defaultSize;
                    else
                        broken();
                    if (runFlags & 0x400) trun.skip(4);
                    if (runFlags & 0x800) trun.skip(4);
                    chunk.sizes.push_back(size);
                    length += size;
                }
                if (chunk.offset < movie.indexOffset || chunk.offset + length > file.size())
                    throw RewriteFailure("The fragmented movie is missing samples");
                next = chunk.offset + length;
                if (!chunk.sizes.empty()) chunks[found->second].push_back(std::move(chunk));
            }
            dataEnd = next;
        }
    }
    return chunks;
}

// The codec setup for the index's muxer. H.264 set up in start-code form makes the muxer rewrite every
// packet's NAL units, which needs the samples themselves: it gets the file's own avcC form instead,
// under which packets are written as they come.
std::string setupData(const AVCodecParameters& codec, const TrackLayout& track) {
    std::string extradata(reinterpret_cast<const char*>(codec.extradata), std::max(codec.extradata_size, 0));
    if (codec.codec_id != AV_CODEC_ID_H264 || (!extradata.empty() && extradata[0] == 1)) return extradata;
    size_t at = track.sampleDescription.find("avcC");
    if (at == std::string::npos || at < 4) throw RewriteFailure("The fragmented movie has no H.264 setup");
    BoxFields sizeField(std::string_view(track.sampleDescription).substr(at - 4, 4));
    uint32_t size = sizeField.u32();
    if (size < 8 || at - 4 + size > track.sampleDescription.size()) broken();
    return track.sampleDescription.substr(at + 4, size - 8);
}

#if LIBAVFORMAT_VERSION_MAJOR < 61
using WrittenBytes = uint8_t*;
#else
using WrittenBytes = const uint8_t*;
#endif

// Where a muxer writes: keeps what lands from keepFrom on, drops the rest without copying it.
struct IndexSink {
    int64_t position = 0;
    int64_t end = 0;
    int64_t keepFrom = std::numeric_limits<int64_t>::max();
    std::string kept;

    static int write(void* opaque, WrittenBytes data, int size) {
        auto& sink = *static_cast<IndexSink*>(opaque);
        int64_t until = sink.position + size;
        if (until > sink.keepFrom) {
            int64_t from = std::max(sink.position, sink.keepFrom);
            auto at = static_cast<size_t>(from - sink.keepFrom);
            auto length = static_cast<size_t>(until - from);
            if (sink.kept.size() < at + length) sink.kept.resize(at + length);
            std::memcpy(sink.kept.data() + at, data + (from - sink.position), length);
        }
        sink.position = until;
        sink.end = std::max(sink.end, until);
        return size;
    }

    static int64_t seek(void* opaque, int64_t offset, int whence) {
        auto& sink = *static_cast<IndexSink*>(opaque);
        if (whence & AVSEEK_SIZE) return sink.end;
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            sink.position = offset;
            break;
        case SEEK_CUR:
            sink.position += offset;
            break;
        case SEEK_END:
            sink.position = sink.end + offset;
            break;
        default:
            return AVERROR(EINVAL);
        }
        return sink.position;
    }
};

struct BufferDeleter {
    void operator()(AVBufferRef* buffer) const { av_buffer_unref(&buffer); }
};

// A plain muxer over an IndexSink, for the index it writes at its end.
class IndexMuxer {
  public:
    IndexMuxer(const AVFormatContext& layout, const std::vector<TrackLayout>& tracks) {
        AVFormatContext* created = nullptr;
        check(avformat_alloc_output_context2(&created, layout.oformat, nullptr, nullptr), "set up the index");
        format_.reset(created);
        for (unsigned i = 0; i < layout.nb_streams; ++i) {
            const AVStream* from = layout.streams[i];
            AVStream* to = avformat_new_stream(format_.get(), nullptr);
            if (!to) check(AVERROR(ENOMEM), "add a track");
            check(avcodec_parameters_copy(to->codecpar, from->codecpar), "add a track");
            std::string extradata = setupData(*from->codecpar, tracks[i]);
            av_freep(&to->codecpar->extradata);
            to->codecpar->extradata_size = 0;
            if (!extradata.empty()) {
                to->codecpar->extradata =
                    static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
                if (!to->codecpar->extradata) check(AVERROR(ENOMEM), "add a track");
                std::memcpy(to->codecpar->extradata, extradata.data(), extradata.size());
                to->codecpar->extradata_size = static_cast<int>(extradata.size());
            }
            to->time_base = from->time_base;
            to->avg_frame_rate = from->avg_frame_rate;
        }
        constexpr int kBufferSize = 64 * 1024;
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
        if (!buffer) check(AVERROR(ENOMEM), "set up the index");
        io_ =
            avio_alloc_context(buffer, kBufferSize, 1, &sink_, nullptr, &IndexSink::write, &IndexSink::seek);
        if (!io_) {
            av_free(buffer);
            check(AVERROR(ENOMEM), "set up the index");
        }
        // Packet data goes straight to the sink, which drops it: no copy of the samples.
        io_->direct = 1;
        format_->pb = io_;
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        check(avformat_write_header(format_.get(), nullptr), "set up the index");
    }

    ~IndexMuxer() {
        if (format_) format_->pb = nullptr;
        if (io_) av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    IndexMuxer(const IndexMuxer&) = delete;
    IndexMuxer& operator=(const IndexMuxer&) = delete;

    // Hands each stream's packets on with their first timing and their size in the file; returns the
    // index the muxer writes for them.
    std::string index(const std::vector<std::vector<PacketTiming>>& timings,
                      const std::vector<std::vector<uint32_t>>& sizes) {
        uint32_t largest = 1;
        for (const auto& stream : sizes)
            for (uint32_t size : stream)
                largest = std::max(largest, size);
        std::unique_ptr<AVBufferRef, BufferDeleter> zeros(
            av_buffer_allocz(largest + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!zeros) check(AVERROR(ENOMEM), "write the index");
        PacketPtr packet = makePacket();
        for (size_t stream = 0; stream < timings.size(); ++stream) {
            for (size_t i = 0; i < timings[stream].size(); ++i) {
                const PacketTiming& timing = timings[stream][i];
                packet->buf = av_buffer_ref(zeros.get());
                if (!packet->buf) check(AVERROR(ENOMEM), "write the index");
                packet->data = zeros->data;
                packet->size = static_cast<int>(std::max<uint32_t>(sizes[stream][i], 1));
                packet->stream_index = static_cast<int>(stream);
                packet->pts = timing.pts;
                packet->dts = timing.dts;
                packet->duration = timing.duration;
                packet->flags = timing.flags;
                int result = av_write_frame(format_.get(), packet.get());
                av_packet_unref(packet.get());
                check(result, "write the index");
            }
        }
        avio_flush(io_);
        sink_.keepFrom = avio_tell(io_);
        check(av_write_trailer(format_.get()), "write the index");
        avio_flush(io_);
        if (sink_.kept.size() < 8) throw RewriteFailure("The muxer wrote no index");
        BoxHeader moov = readBoxHeader(sink_.kept, 0, sink_.kept.size());
        if (moov.type != "moov") throw RewriteFailure("The muxer wrote no index");
        return sink_.kept.substr(0, moov.size);
    }

  private:
    IndexSink sink_;
    OutputFormatContextPtr format_;
    AVIOContext* io_ = nullptr;
};

std::string chunkTables(const std::vector<Chunk>& chunks) {
    std::string stsc;
    std::vector<std::pair<uint32_t, uint32_t>> runs; // first chunk (from 1), samples per chunk
    for (size_t i = 0; i < chunks.size(); ++i) {
        auto samples = static_cast<uint32_t>(chunks[i].sizes.size());
        if (runs.empty() || runs.back().second != samples)
            runs.emplace_back(static_cast<uint32_t>(i + 1), samples);
    }
    putU32(stsc, 0);
    putU32(stsc, static_cast<uint32_t>(runs.size()));
    for (auto [first, samples] : runs) {
        putU32(stsc, first);
        putU32(stsc, samples);
        putU32(stsc, 1);
    }
    bool wide = std::any_of(chunks.begin(), chunks.end(), [](const Chunk& chunk) {
        return chunk.offset > std::numeric_limits<uint32_t>::max();
    });
    std::string offsets;
    putU32(offsets, 0);
    putU32(offsets, static_cast<uint32_t>(chunks.size()));
    for (const Chunk& chunk : chunks)
        wide ? putU64(offsets, chunk.offset) : putU32(offsets, static_cast<uint32_t>(chunk.offset));
    return makeBox("stsc", stsc) + makeBox(wide ? "co64" : "stco", offsets);
}

// The muxer's index with the file's own sample descriptions and the chunks where the samples lie.
std::string placeSamples(std::string_view index, const std::vector<TrackLayout>& tracks,
                         const std::vector<std::vector<Chunk>>& chunks) {
    size_t track = 0;
    auto stbl = [&](const BoxHeader&, std::string_view payload) {
        std::string children;
        for (const BoxHeader& box : childBoxes(payload)) {
            if (box.type == "stsd")
                children += tracks[track].sampleDescription;
            else if (box.type == "stsc")
                children += chunkTables(chunks[track]);
            else if (box.type != "stco" && box.type != "co64")
                children += payload.substr(box.offset, box.size);
        }
        return makeBox("stbl", children);
    };
    auto only = [](std::string_view type, ChildChange change) {
        return [type, change](const BoxHeader& box, std::string_view payload) -> std::optional<std::string> {
            if (box.type != type) return std::nullopt;
            return rebuildBox(type, payload, change);
        };
    };
    ChildChange minf = [&](const BoxHeader& box, std::string_view payload) -> std::optional<std::string> {
        if (box.type != "stbl") return std::nullopt;
        return stbl(box, payload);
    };
    ChildChange trak = only("mdia", only("minf", minf));
    BoxHeader moov = readBoxHeader(index, 0, index.size());
    std::string rebuilt =
        rebuildBox("moov", boxPayload(index, moov), [&](const BoxHeader& box, std::string_view payload) {
            if (box.type != "trak") return std::optional<std::string>();
            if (track >= tracks.size()) throw RewriteFailure("The index has more tracks than the movie");
            std::string rebuilt = rebuildBox("trak", payload, trak);
            ++track;
            return std::optional<std::string>(std::move(rebuilt));
        });
    if (track != tracks.size()) throw RewriteFailure("The index has fewer tracks than the movie");
    return rebuilt;
}

} // namespace

std::optional<std::string> defragmentMovie(const std::filesystem::path& movie, const AVFormatContext& layout,
                                           const std::vector<std::vector<PacketTiming>>& timings) {
    std::optional<MovieFile> file;
    uint64_t fragmentedSize = 0;
    bool appended = false;
    bool plain = false;
    try {
        file.emplace(movie);
        fragmentedSize = file->size();
        Fragmented fragmented = scanTopLevel(*file);
        std::string startIndex = file->read(fragmented.indexOffset, 16);
        BoxHeader moovHeader = readBoxHeader(startIndex, fragmented.indexOffset, file->size());
        std::string moov = file->read(moovHeader.offset, moovHeader.size);
        fragmented.tracks = readTracks(std::string_view(moov).substr(moovHeader.headerSize));
        if (fragmented.tracks.size() != layout.nb_streams || timings.size() != layout.nb_streams)
            throw RewriteFailure("The fragmented movie lost a track");

        std::vector<std::vector<Chunk>> chunks = readFragments(*file, fragmented);
        std::vector<std::vector<uint32_t>> sizes(chunks.size());
        for (size_t i = 0; i < chunks.size(); ++i) {
            for (const Chunk& chunk : chunks[i])
                sizes[i].insert(sizes[i].end(), chunk.sizes.begin(), chunk.sizes.end());
            if (sizes[i].size() != timings[i].size())
                throw RewriteFailure("The fragmented movie does not hold the packets that were written");
        }
        std::string index = placeSamples(IndexMuxer(layout, fragmented.tracks).index(timings, sizes),
                                         fragmented.tracks, chunks);

        // The index goes after everything; until the header below is written the starting index is
        // the one that counts, and the movie still reads as fragments.
        appended = true;
        file->write(fragmentedSize, index);
        file->sync();
        // Then one write turns the starting index and every fragment into one data box.
        std::string data;
        putU32(data, 1);
        data += "mdat";
        putU64(data, fragmentedSize - fragmented.indexOffset);
        file->write(fragmented.indexOffset, data);
        plain = true;
        file->sync();
    } catch (const std::exception& failure) {
        std::string reason = failure.what();
        if (appended && !plain && !file->truncate(fragmentedSize))
            reason += " (an unused index stays at the end of " + movie.string() + ")";
        return reason;
    }
    return std::nullopt;
}

} // namespace media
