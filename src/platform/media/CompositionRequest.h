#pragma once

#include "platform/media/PixelBuffer.h"
#include "platform/media/RenderContext.h"
#include "platform/media/Time.h"
#include "platform/media/VideoCompositionInstruction.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace media {

// One frame for a compositor to draw: the time, the instruction in force, the source frames of the
// instruction's tracks, and where to get the output buffer. The compositor finishes it once, from
// any thread; later calls are ignored.
class CompositionRequest {
  public:
    struct SourceFrame {
        int32_t trackID = 0;
        PixelBufferRef frame; // null when the track has nothing at this time
    };

    CompositionRequest(Time compositionTime, std::shared_ptr<const VideoCompositionInstruction> instruction,
                       std::vector<SourceFrame> sourceFrames, std::shared_ptr<RenderContext> renderContext);

    Time compositionTime() const { return compositionTime_; }
    const VideoCompositionInstruction& instruction() const { return *instruction_; }
    std::vector<int32_t> sourceTrackIDs() const;
    // Null for a track the instruction does not name or that has nothing at this time.
    PixelBufferRef sourceFrame(int32_t trackID) const;
    RenderContext& renderContext() const { return *renderContext_; }

    void finish(PixelBufferRef composedFrame);
    // Ends reading: the reader fails with this text.
    void finishWithError(std::string message);
    // The compositor dropped the request after cancelAllPendingRequests.
    void finishCancelled();

  private:
    friend class CompositionFrameBuilder;

    enum class State { pending, finished, failed, cancelled };
    struct Outcome {
        State state = State::pending;
        PixelBufferRef frame;
        std::string error;
    };

    void settle(Outcome outcome);
    // Blocks until the request is finished or abandoned (then cancelled).
    Outcome waitForOutcome();
    void abandon();

    Time compositionTime_;
    std::shared_ptr<const VideoCompositionInstruction> instruction_;
    std::vector<SourceFrame> sourceFrames_;
    std::shared_ptr<RenderContext> renderContext_;

    std::mutex mutex_;
    std::condition_variable settled_;
    Outcome outcome_;
};

} // namespace media
