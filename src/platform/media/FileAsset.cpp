#include "platform/media/FileAsset.h"

#include "platform/media/FfmpegHandles.h"
#include "platform/media/MovieInput.h"
#include "platform/media/StreamTime.h"

#include <algorithm>
#include <set>

namespace media {
namespace {

bool isTrack(const AVStream& stream) {
    AVMediaType type = stream.codecpar->codec_type;
    if (type == AVMEDIA_TYPE_VIDEO) return !(stream.disposition & AV_DISPOSITION_ATTACHED_PIC);
    return type == AVMEDIA_TYPE_AUDIO;
}

double frameRate(const AVStream& stream) {
    if (stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0) return av_q2d(stream.avg_frame_rate);
    if (stream.r_frame_rate.num > 0 && stream.r_frame_rate.den > 0) return av_q2d(stream.r_frame_rate);
    return 0;
}

TimeRange streamRange(const AVStream& stream, const AVFormatContext& format) {
    Time start = timeFromStream(stream.start_time, stream.time_base);
    if (!start.isValid()) start = Time::zero();
    Time length = timeFromStream(stream.duration, stream.time_base);
    if (!length.isValid())
        length = format.duration != AV_NOPTS_VALUE ? Time{format.duration, AV_TIME_BASE, true} : Time::zero();
    // A file cut short lists samples it does not hold: the track ends where they start.
    if (std::optional<int64_t> missing = firstMissingSample(format, stream)) {
        Time end = std::max(timeFromStream(*missing, stream.time_base), start);
        length = std::min(length, end - start);
    }
    return TimeRange{start, length};
}

AssetTrack describe(const AVStream& stream, const AVFormatContext& format) {
    AssetTrack track;
    track.timeRange = streamRange(stream, format);
    const AVCodecParameters& codec = *stream.codecpar;
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO) {
        track.mediaType = MediaType::video;
        track.naturalSize = Size{codec.width, codec.height};
        track.nominalFrameRate = frameRate(stream);
    } else {
        track.mediaType = MediaType::audio;
        track.sampleRate = codec.sample_rate;
        track.channelCount = codec.ch_layout.nb_channels;
    }
    return track;
}

// The container's own track numbers when they are usable, else stream positions from 1.
std::vector<int32_t> trackIDs(const std::vector<const AVStream*>& streams) {
    std::vector<int32_t> ids;
    std::set<int32_t> seen;
    for (const AVStream* s : streams)
        if (s->id > 0 && seen.insert(s->id).second) ids.push_back(s->id);
    if (ids.size() == streams.size()) return ids;
    ids.clear();
    for (const AVStream* s : streams)
        ids.push_back(s->index + 1);
    return ids;
}

} // namespace

FileAsset::FileAsset(std::filesystem::path path) : path_(std::move(path)) {
    FormatContextPtr format = openMovieInput(path_);
    std::vector<const AVStream*> streams;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (isTrack(*format->streams[i])) streams.push_back(format->streams[i]);

    std::vector<int32_t> ids = trackIDs(streams);
    duration_ = Time::zero();
    for (size_t i = 0; i < streams.size(); ++i) {
        AssetTrack track = describe(*streams[i], *format);
        track.trackID = ids[i];
        duration_ = std::max(duration_, track.timeRange.end());
        streamIndex_[track.trackID] = streams[i]->index;
        tracks_.push_back(track);
    }
    if (streams.empty() && format->duration != AV_NOPTS_VALUE)
        duration_ = Time{format->duration, AV_TIME_BASE, true};
}

std::vector<CompositionSegment> FileAsset::segments(int32_t trackID) const {
    if (!streamIndex_.contains(trackID)) return {};
    TimeRange whole{Time::zero(), duration_};
    return {CompositionSegment{shared_from_this(), trackID, whole, whole}};
}

int FileAsset::streamIndex(int32_t trackID) const {
    auto found = streamIndex_.find(trackID);
    return found == streamIndex_.end() ? -1 : found->second;
}

} // namespace media
