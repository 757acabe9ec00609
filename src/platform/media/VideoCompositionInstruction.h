#pragma once

#include "platform/media/Time.h"

#include <cstdint>
#include <vector>

namespace media {

// What the compositor is asked to do over a time range. Compositors derive their own instructions
// from it to carry more.
struct VideoCompositionInstruction {
    virtual ~VideoCompositionInstruction() = default;

    TimeRange timeRange;
    // The tracks whose frames each request carries.
    std::vector<int32_t> requiredSourceTrackIDs;
    bool enablePostProcessing = false;
    bool containsTweening = true;
    // A track whose frames are passed on untouched, without asking the compositor; 0 for none.
    int32_t passthroughTrackID = 0;
};

} // namespace media
