#include "platform/media/CompositionFrameBuilder.h"

#include "platform/media/CompositionRequest.h"
#include "platform/media/FileAsset.h"
#include "platform/media/MediaError.h"

#include <sstream>

namespace media {

std::string secondsText(Time t) {
    std::ostringstream text;
    text << t.seconds() << " s";
    return text.str();
}

void validateVideoComposition(const VideoComposition& composition) {
    if (!composition.frameDuration.isValid() || composition.frameDuration <= Time::zero())
        throw MediaError("The video composition has no frame duration");
    if (composition.renderSize.width <= 0 || composition.renderSize.height <= 0)
        throw MediaError("The video composition has no render size");
    if (!composition.compositorFactory) throw MediaError("The video composition has no compositor");
}

void CompositionFrameBuilder::addTracks(const Asset& asset, const std::vector<AssetTrack>& videoTracks) {
    for (const AssetTrack& track : videoTracks)
        sources_[track.trackID].segments = asset.segments(track.trackID);
}

PixelBufferRef CompositionFrameBuilder::sourceFrame(int32_t trackID, Time t) {
    auto found = sources_.find(trackID);
    if (found == sources_.end()) return nullptr;
    TrackSource& source = found->second;
    const CompositionSegment* segment = segmentAt(source.segments, t);
    if (!segment) return nullptr;
    int stream = segment->source->streamIndex(segment->sourceTrackID);
    if (stream < 0) return nullptr;
    auto& cursor = source.cursors[{segment->source.get(), stream}];
    if (!cursor) cursor = std::make_unique<VideoFrameCursor>(segment->source->path(), stream);
    return cursor->frameAt(segment->sourceTimeAt(t));
}

PixelBufferRef CompositionFrameBuilder::frameAt(Time t, const VideoComposition& composition,
                                                VideoCompositor& compositor,
                                                const std::shared_ptr<RenderContext>& renderContext) {
    std::shared_ptr<const VideoCompositionInstruction> instruction = composition.instructionAt(t);
    if (!instruction) throw MediaError("No instruction of the video composition covers " + secondsText(t));
    if (instruction->passthroughTrackID == 0)
        return compose(t, std::move(instruction), compositor, renderContext);
    PixelBufferRef frame = sourceFrame(instruction->passthroughTrackID, t);
    if (!frame)
        throw MediaError("Track " + std::to_string(instruction->passthroughTrackID) + " has no frame at " +
                         secondsText(t));
    return frame;
}

PixelBufferRef
CompositionFrameBuilder::compose(Time t, std::shared_ptr<const VideoCompositionInstruction> instruction,
                                 VideoCompositor& compositor,
                                 const std::shared_ptr<RenderContext>& renderContext) {
    std::vector<CompositionRequest::SourceFrame> frames;
    for (int32_t trackID : instruction->requiredSourceTrackIDs)
        frames.push_back({trackID, sourceFrame(trackID, t)});
    auto request =
        std::make_shared<CompositionRequest>(t, std::move(instruction), std::move(frames), renderContext);
    {
        std::lock_guard lock(pendingMutex_);
        pending_ = request;
        pendingCompositor_ = &compositor;
    }
    if (interrupted_) return nullptr;
    compositor.startRequest(request);
    CompositionRequest::Outcome outcome = request->waitForOutcome();
    {
        std::lock_guard lock(pendingMutex_);
        pending_.reset();
        pendingCompositor_ = nullptr;
    }
    switch (outcome.state) {
    case CompositionRequest::State::finished:
        return outcome.frame;
    case CompositionRequest::State::failed:
        throw MediaError(outcome.error);
    default:
        if (interrupted_) return nullptr;
        throw MediaError("The compositor cancelled the frame at " + secondsText(t));
    }
}

void CompositionFrameBuilder::interrupt() {
    interrupted_ = true;
    std::lock_guard lock(pendingMutex_);
    if (!pending_) return;
    pendingCompositor_->cancelAllPendingRequests();
    pending_->abandon();
}

} // namespace media
