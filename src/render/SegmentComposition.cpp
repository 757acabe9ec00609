#include "render/SegmentComposition.h"

#include "model/SegmentTimeMap.h"
#include "model/TamrixError.h"
#include "platform/media/Composition.h"
#include "render/ZoomCompositionInstruction.h"
#include "render/ZoomCompositor.h"

namespace tamrix {
namespace {

bool isWholeRecordingAtSpeed1(const std::vector<TimelineSegment>& segments) {
    return segments.size() == 1 && segments[0].speed == 1.0 && segments[0].startFraction == 0.0 &&
           segments[0].endFraction == 1.0;
}

} // namespace

SegmentComposition buildSegmentComposition(std::shared_ptr<const media::Asset> source,
                                           const media::AssetTrack& videoTrack,
                                           const std::optional<std::vector<TimelineSegment>>& given) {
    const std::vector<TimelineSegment> segments =
        given.value_or(std::vector<TimelineSegment>{TimelineSegment{}});
    const std::vector<media::AssetTrack> sourceAudio = source->tracks(media::MediaType::audio);
    if (isWholeRecordingAtSpeed1(segments)) return {source, videoTrack, {}, sourceAudio};

    const double duration = source->duration().seconds();
    auto composition = std::make_shared<media::Composition>();
    const int32_t videoID = composition->addTrack(media::MediaType::video);
    if (videoID <= 0) throw TamrixError::exportFailed("Failed to create composition track");
    std::vector<int32_t> audioIDs; // paired with sourceAudio by position
    for (std::size_t i = 0; i < sourceAudio.size(); ++i)
        audioIDs.push_back(composition->addTrack(media::MediaType::audio));

    // The slices come from the time map, so that the mapper below and the composed frames share
    // one layout in whole ticks and do not drift apart over many segments.
    const SegmentTimeMap map(segments, duration);
    auto ticks = [](std::int64_t value) { return media::Time{value, SegmentTimeMap::timescale, true}; };
    for (const SegmentTimeMap::Slice& slice : map.slices()) {
        // An empty slice adds nothing; the media layer can't scale a range of no length.
        if (slice.sourceLength == 0 || slice.outputLength == 0) continue;
        const media::TimeRange range{ticks(slice.sourceStart), ticks(slice.sourceLength)};
        const media::Time cursor = ticks(slice.outputStart);
        composition->insertTimeRange(videoID, range, *source, videoTrack.trackID, cursor);
        for (std::size_t i = 0; i < sourceAudio.size(); ++i)
            composition->insertTimeRange(audioIDs[i], range, *source, sourceAudio[i].trackID, cursor);
        if (slice.outputLength != slice.sourceLength)
            composition->scaleTimeRange(media::TimeRange{cursor, range.duration}, ticks(slice.outputLength));
    }

    const std::optional<media::AssetTrack> builtVideo = composition->track(videoID);
    if (!builtVideo) throw TamrixError::exportFailed("Failed to create composition track");
    std::vector<media::AssetTrack> audio = composition->media::Asset::tracks(media::MediaType::audio);
    return {composition, *builtVideo, [map](double t) { return map.sourceTime(t); }, std::move(audio)};
}

media::VideoComposition makeVideoComposition(const media::Asset& asset, const media::AssetTrack& videoTrack,
                                             int fps, int width, int height) {
    media::VideoComposition composition;
    composition.compositorFactory = ZoomCompositor::factory();
    composition.frameDuration = media::Time{1, fps, true};
    composition.renderSize = {width, height};
    composition.instructions = {std::make_shared<ZoomCompositionInstruction>(
        videoTrack.trackID, media::TimeRange{media::Time::zero(), asset.duration()})};
    return composition;
}

} // namespace tamrix
