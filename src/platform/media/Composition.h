#pragma once

#include "platform/media/Asset.h"

#include <cstdint>
#include <vector>

namespace media {

// An editable timeline: tracks made of ranges of other assets' tracks, each placed at a time and
// possibly sped up or slowed down. A new composition is empty and has zero length.
// Edit it before handing it to a reader; a reader takes a snapshot when it starts.
class Composition final : public Asset {
  public:
    Composition() = default;

    // Adds an empty track and returns its id (1, 2, ... in order of adding).
    int32_t addTrack(MediaType type);

    // Inserts sourceRange of a source track at a time of one of this composition's tracks; what
    // lay at or after that time moves later by the range's length. Parts of the range that the
    // source track does not cover stay empty. Throws MediaError for an unknown track, a track of
    // another media type or an invalid range.
    void insertTimeRange(int32_t trackID, TimeRange sourceRange, const Asset& source, int32_t sourceTrackID,
                         Time at);
    // Stretches or squeezes a range of one track to a new length; what follows moves with its end.
    // An empty range stays as it is. Throws MediaError for an unknown track, an invalid range or a
    // negative length.
    void scaleTimeRange(int32_t trackID, TimeRange range, Time toDuration);
    // The same on every track.
    void scaleTimeRange(TimeRange range, Time toDuration);

    // The end of the longest track.
    Time duration() const override;
    std::vector<AssetTrack> tracks() const override;
    using Asset::tracks;
    std::vector<CompositionSegment> segments(int32_t trackID) const override;

  private:
    struct Track {
        int32_t id = 0;
        MediaType type = MediaType::video;
        std::vector<CompositionSegment> segments; // sorted by target start, not overlapping
    };

    Track& trackWithID(int32_t trackID);
    AssetTrack describe(const Track& track) const;

    std::vector<Track> tracks_;
};

} // namespace media
