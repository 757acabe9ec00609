#include "platform/media/VideoCompositionOutput.h"

#include "platform/media/CompositionRequest.h"
#include "platform/media/FileAsset.h"
#include "platform/media/MediaError.h"
#include "platform/media/TimeScaling.h"

#include <sstream>

namespace media {
namespace {

constexpr size_t kFramesAhead = 3;

std::string secondsText(Time t) {
    std::ostringstream text;
    text << t.seconds() << " s";
    return text.str();
}

void validate(const VideoComposition& composition) {
    if (!composition.frameDuration.isValid() || composition.frameDuration <= Time::zero())
        throw MediaError("The video composition has no frame duration");
    if (composition.renderSize.width <= 0 || composition.renderSize.height <= 0)
        throw MediaError("The video composition has no render size");
    if (!composition.compositorFactory) throw MediaError("The video composition has no compositor");
}

} // namespace

VideoCompositionOutput::VideoCompositionOutput(std::vector<AssetTrack> videoTracks,
                                               VideoComposition composition)
    : ReaderOutput(MediaType::video, std::move(videoTracks), "com.tamrix.media.composing", kFramesAhead),
      composition_(std::move(composition)) {
    validate(composition_);
    for (const AssetTrack& track : tracks())
        if (track.mediaType != MediaType::video)
            throw MediaError("A video composition reads only video tracks");
    compositor_ = composition_.compositorFactory();
    if (!compositor_) throw MediaError("The video composition's factory made no compositor");
    renderContext_ = std::make_shared<RenderContext>(composition_.renderSize);
}

VideoCompositionOutput::~VideoCompositionOutput() {
    stopWorker();
}

void VideoCompositionOutput::prepare(const Asset& asset) {
    length_ = asset.duration();
    for (const AssetTrack& track : tracks())
        sources_[track.trackID].segments = asset.segments(track.trackID);
}

PixelBufferRef VideoCompositionOutput::sourceFrame(int32_t trackID, Time t) {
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

PixelBufferRef
VideoCompositionOutput::compose(Time t, std::shared_ptr<const VideoCompositionInstruction> instruction) {
    std::vector<CompositionRequest::SourceFrame> frames;
    for (int32_t trackID : instruction->requiredSourceTrackIDs)
        frames.push_back({trackID, sourceFrame(trackID, t)});
    auto request =
        std::make_shared<CompositionRequest>(t, std::move(instruction), std::move(frames), renderContext_);
    {
        std::lock_guard lock(pendingMutex_);
        pending_ = request;
    }
    if (isStopping()) return nullptr;
    compositor_->startRequest(request);
    CompositionRequest::Outcome outcome = request->waitForOutcome();
    {
        std::lock_guard lock(pendingMutex_);
        pending_.reset();
    }
    switch (outcome.state) {
    case CompositionRequest::State::finished:
        return outcome.frame;
    case CompositionRequest::State::failed:
        throw MediaError(outcome.error);
    default:
        if (isStopping()) return nullptr;
        throw MediaError("The compositor cancelled the frame at " + secondsText(t));
    }
}

void VideoCompositionOutput::produce() {
    compositor_->renderContextChanged(*renderContext_);
    const Time step = composition_.frameDuration;
    const int64_t count = stepsToCover(length_, step);
    for (int64_t i = 0; i < count && !isStopping(); ++i) {
        Time t{i * step.value, step.timescale, true};
        std::shared_ptr<const VideoCompositionInstruction> instruction = composition_.instructionAt(t);
        if (!instruction)
            throw MediaError("No instruction of the video composition covers " + secondsText(t));
        PixelBufferRef frame;
        if (instruction->passthroughTrackID != 0) {
            frame = sourceFrame(instruction->passthroughTrackID, t);
            if (!frame)
                throw MediaError("Track " + std::to_string(instruction->passthroughTrackID) +
                                 " has no frame at " + secondsText(t));
        } else {
            frame = compose(t, std::move(instruction));
            if (!frame) return;
        }
        if (!deliver(SampleBuffer{t, step, std::move(frame), nullptr})) return;
    }
}

void VideoCompositionOutput::interrupt() {
    std::shared_ptr<CompositionRequest> pending;
    {
        std::lock_guard lock(pendingMutex_);
        pending = pending_;
    }
    if (!pending) return;
    compositor_->cancelAllPendingRequests();
    pending->abandon();
}

} // namespace media
