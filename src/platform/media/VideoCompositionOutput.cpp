#include "platform/media/VideoCompositionOutput.h"

#include "platform/media/MediaError.h"
#include "platform/media/TimeScaling.h"

namespace media {
namespace {

constexpr size_t kFramesAhead = 3;

} // namespace

VideoCompositionOutput::VideoCompositionOutput(std::vector<AssetTrack> videoTracks,
                                               VideoComposition composition)
    : ReaderOutput(MediaType::video, std::move(videoTracks), "com.tamrix.media.composing", kFramesAhead),
      composition_(std::move(composition)), builder_(std::make_unique<CompositionFrameBuilder>()) {
    validateVideoComposition(composition_);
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
    builder_->addTracks(asset, tracks());
}

void VideoCompositionOutput::produce() {
    compositor_->renderContextChanged(*renderContext_);
    const Time step = composition_.frameDuration;
    const int64_t count = stepsToCover(length_, step);
    for (int64_t i = 0; i < count && !isStopping(); ++i) {
        Time t{i * step.value, step.timescale, true};
        PixelBufferRef frame = builder_->frameAt(t, composition_, *compositor_, renderContext_);
        if (!frame) return;
        if (!deliver(SampleBuffer{t, step, std::move(frame), nullptr})) return;
    }
}

void VideoCompositionOutput::interrupt() {
    builder_->interrupt();
}

} // namespace media
