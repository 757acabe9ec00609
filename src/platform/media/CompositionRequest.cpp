#include "platform/media/CompositionRequest.h"

namespace media {

CompositionRequest::CompositionRequest(Time compositionTime,
                                       std::shared_ptr<const VideoCompositionInstruction> instruction,
                                       std::vector<SourceFrame> sourceFrames,
                                       std::shared_ptr<RenderContext> renderContext)
    : compositionTime_(compositionTime), instruction_(std::move(instruction)),
      sourceFrames_(std::move(sourceFrames)), renderContext_(std::move(renderContext)) {}

std::vector<int32_t> CompositionRequest::sourceTrackIDs() const {
    std::vector<int32_t> ids;
    for (const SourceFrame& s : sourceFrames_)
        ids.push_back(s.trackID);
    return ids;
}

PixelBufferRef CompositionRequest::sourceFrame(int32_t trackID) const {
    for (const SourceFrame& s : sourceFrames_)
        if (s.trackID == trackID) return s.frame;
    return nullptr;
}

void CompositionRequest::settle(Outcome outcome) {
    std::lock_guard lock(mutex_);
    if (outcome_.state != State::pending) return;
    outcome_ = std::move(outcome);
    settled_.notify_all();
}

void CompositionRequest::finish(PixelBufferRef composedFrame) {
    if (!composedFrame) {
        finishWithError("The compositor finished without a frame");
        return;
    }
    settle(Outcome{State::finished, std::move(composedFrame), {}});
}

void CompositionRequest::finishWithError(std::string message) {
    settle(Outcome{State::failed, nullptr, std::move(message)});
}

void CompositionRequest::finishCancelled() {
    settle(Outcome{State::cancelled, nullptr, {}});
}

void CompositionRequest::abandon() {
    finishCancelled();
}

CompositionRequest::Outcome CompositionRequest::waitForOutcome() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return outcome_.state != State::pending; });
    return outcome_;
}

} // namespace media
