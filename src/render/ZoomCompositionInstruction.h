#pragma once

#include "platform/media/Time.h"
#include "platform/media/VideoCompositionInstruction.h"

#include <cstdint>

namespace tamrix {

// The one instruction of every zoom composition: the zoom compositor draws each frame of the range
// from the frames of one video track. Nothing is passed through untouched.
struct ZoomCompositionInstruction : media::VideoCompositionInstruction {
    ZoomCompositionInstruction() = delete;
    ZoomCompositionInstruction(int32_t trackID, media::TimeRange range);

    int32_t trackID = 0;
};

} // namespace tamrix
