#include "platform/media/Composition.h"

#include "platform/media/FileAsset.h"
#include "platform/media/MediaError.h"
#include "platform/media/TimeScaling.h"

#include <algorithm>
#include <string>

namespace media {
namespace {

bool isValidRange(const TimeRange& range) {
    return range.start.isValid() && range.duration.isValid() && range.duration >= Time::zero();
}

// Cuts the segment that strictly holds x into the part before x and the part from x.
void splitAt(std::vector<CompositionSegment>& segments, Time x) {
    for (auto it = segments.begin(); it != segments.end(); ++it) {
        const TimeRange target = it->targetRange;
        if (target.start < x && x < target.end()) {
            CompositionSegment after = it->slice(TimeRange::fromStartEnd(x, target.end()));
            *it = it->slice(TimeRange::fromStartEnd(target.start, x));
            segments.insert(std::next(it), after);
            return;
        }
    }
}

void sortByStart(std::vector<CompositionSegment>& segments) {
    std::stable_sort(segments.begin(), segments.end(),
                     [](const CompositionSegment& a, const CompositionSegment& b) {
                         return a.targetRange.start < b.targetRange.start;
                     });
}

// Where a time of a range lands once the range is scaled to a new length.
Time scalePoint(Time x, const TimeRange& range, Time toDuration) {
    Time offset = x - range.start;
    int32_t scale =
        commonTimescale(commonTimescale(range.start.timescale, toDuration.timescale), offset.timescale);
    return range.start + scaleTime(offset, toDuration, range.duration, scale, Rounding::nearest);
}

} // namespace

int32_t Composition::addTrack(MediaType type) {
    int32_t id = static_cast<int32_t>(tracks_.size()) + 1;
    tracks_.push_back(Track{id, type, {}});
    return id;
}

Composition::Track& Composition::trackWithID(int32_t trackID) {
    for (Track& t : tracks_)
        if (t.id == trackID) return t;
    throw MediaError("The composition has no track " + std::to_string(trackID));
}

void Composition::insertTimeRange(int32_t trackID, TimeRange sourceRange, const Asset& source,
                                  int32_t sourceTrackID, Time at) {
    Track& track = trackWithID(trackID);
    std::optional<AssetTrack> sourceTrack = source.track(sourceTrackID);
    if (!sourceTrack) throw MediaError("The source has no track " + std::to_string(sourceTrackID));
    if (sourceTrack->mediaType != track.type)
        throw MediaError("Track " + std::to_string(sourceTrackID) +
                         " holds another kind of media than track " + std::to_string(trackID));
    if (!isValidRange(sourceRange) || !at.isValid() || at < Time::zero())
        throw MediaError("Invalid time range to insert");
    if (sourceRange.duration == Time::zero()) return;

    std::vector<CompositionSegment> pieces;
    for (const CompositionSegment& s : source.segments(sourceTrackID)) {
        Time start = std::max(s.targetRange.start, sourceRange.start);
        Time end = std::min(s.targetRange.end(), sourceRange.end());
        if (start >= end) continue;
        CompositionSegment piece = s.slice(TimeRange::fromStartEnd(start, end));
        piece.targetRange.start = at + (start - sourceRange.start);
        pieces.push_back(piece);
    }

    splitAt(track.segments, at);
    for (CompositionSegment& s : track.segments)
        if (s.targetRange.start >= at) s.targetRange.start = s.targetRange.start + sourceRange.duration;
    track.segments.insert(track.segments.end(), pieces.begin(), pieces.end());
    sortByStart(track.segments);
}

void Composition::scaleTimeRange(int32_t trackID, TimeRange range, Time toDuration) {
    Track& track = trackWithID(trackID);
    if (!isValidRange(range)) throw MediaError("Invalid time range to scale");
    if (!toDuration.isValid() || toDuration < Time::zero()) throw MediaError("Invalid length to scale to");
    if (range.duration == Time::zero()) return; // nothing to stretch

    splitAt(track.segments, range.start);
    splitAt(track.segments, range.end());
    const Time shift = toDuration - range.duration;
    for (CompositionSegment& s : track.segments) {
        const TimeRange target = s.targetRange;
        if (target.start >= range.end()) {
            s.targetRange.start = target.start + shift;
        } else if (target.start >= range.start) {
            s.targetRange = TimeRange::fromStartEnd(scalePoint(target.start, range, toDuration),
                                                    scalePoint(target.end(), range, toDuration));
        }
    }
    // A range squeezed to nothing plays nothing.
    std::erase_if(track.segments,
                  [](const CompositionSegment& s) { return s.targetRange.duration <= Time::zero(); });
}

void Composition::scaleTimeRange(TimeRange range, Time toDuration) {
    for (Track& t : tracks_)
        scaleTimeRange(t.id, range, toDuration);
}

Time Composition::duration() const {
    Time end = Time::zero();
    for (const Track& t : tracks_)
        if (!t.segments.empty()) end = std::max(end, t.segments.back().targetRange.end());
    return end;
}

AssetTrack Composition::describe(const Track& track) const {
    AssetTrack description;
    if (!track.segments.empty()) {
        const CompositionSegment& first = track.segments.front();
        if (std::optional<AssetTrack> source = first.source->track(first.sourceTrackID))
            description = *source;
        description.timeRange = TimeRange{Time::zero(), track.segments.back().targetRange.end()};
    } else {
        description.timeRange = TimeRange{Time::zero(), Time::zero()};
    }
    description.trackID = track.id;
    description.mediaType = track.type;
    return description;
}

std::vector<AssetTrack> Composition::tracks() const {
    std::vector<AssetTrack> all;
    for (const Track& t : tracks_)
        all.push_back(describe(t));
    return all;
}

std::vector<CompositionSegment> Composition::segments(int32_t trackID) const {
    for (const Track& t : tracks_)
        if (t.id == trackID) return t.segments;
    return {};
}

} // namespace media
