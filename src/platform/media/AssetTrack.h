#pragma once

#include "platform/media/Size.h"
#include "platform/media/Time.h"
#include "platform/media/WriterSettings.h" // MediaType

#include <cstdint>

namespace media {

// What a track of an asset holds. Video fields are zero for audio and the other way round.
struct AssetTrack {
    int32_t trackID = 0; // never 0 for a real track
    MediaType mediaType = MediaType::video;
    TimeRange timeRange;
    Size naturalSize;
    double nominalFrameRate = 0;
    int sampleRate = 0;
    int channelCount = 0;
};

} // namespace media
