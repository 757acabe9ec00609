#include "render/ZoomCompositionInstruction.h"

namespace tamrix {

ZoomCompositionInstruction::ZoomCompositionInstruction(int32_t track, media::TimeRange range)
    : trackID(track) {
    timeRange = range;
    requiredSourceTrackIDs = {track};
    enablePostProcessing = false;
    containsTweening = true;
    passthroughTrackID = 0;
}

} // namespace tamrix
