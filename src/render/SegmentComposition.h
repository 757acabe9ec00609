#pragma once

#include "model/TimelineSegment.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetTrack.h"
#include "platform/media/VideoComposition.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tamrix {

// The movie an export reads: the kept slices of the recording back to back, each at its speed.
struct SegmentComposition {
    std::shared_ptr<const media::Asset> asset;
    media::AssetTrack videoTrack;
    // Output seconds to source seconds; empty when the recording itself is read.
    std::function<double(double)> timeMapper;
    std::vector<media::AssetTrack> audioTracks;
};

// One segment covering the whole recording at speed 1 reads the recording itself, without a time
// map. Otherwise builds a composition of the segments in list order, gaps dropped. No segments
// (none given) means one whole segment. Throws TamrixError for a composition track that can't be
// made, and the media layer's error for a failed insertion.
SegmentComposition buildSegmentComposition(std::shared_ptr<const media::Asset> source,
                                           const media::AssetTrack& videoTrack,
                                           const std::optional<std::vector<TimelineSegment>>& segments);

// A video composition whose frames the zoom compositor draws: `fps` frames per second of
// width × height over the asset's whole length, from the frames of `videoTrack`.
media::VideoComposition makeVideoComposition(const media::Asset& asset, const media::AssetTrack& videoTrack,
                                             int fps, int width, int height);

} // namespace tamrix
