#pragma once

#include "platform/media/Size.h"
#include "platform/media/Time.h"
#include "platform/media/VideoCompositionInstruction.h"
#include "platform/media/VideoCompositor.h"

#include <memory>
#include <vector>

namespace media {

// How to build video frames from an asset's tracks: one frame per frameDuration, of renderSize,
// drawn by a compositor that compositorFactory makes for each reader output or player item.
struct VideoComposition {
    Time frameDuration{1, 30, true};
    Size renderSize;
    std::vector<std::shared_ptr<const VideoCompositionInstruction>> instructions;
    VideoCompositorFactory compositorFactory;

    // The instruction whose range holds t, or null.
    std::shared_ptr<const VideoCompositionInstruction> instructionAt(Time t) const {
        for (const auto& instruction : instructions)
            if (instruction && instruction->timeRange.contains(t)) return instruction;
        return nullptr;
    }
};

} // namespace media
