#pragma once

#include "platform/media/CompositionFrameBuilder.h"
#include "platform/media/ReaderOutput.h"
#include "platform/media/RenderContext.h"
#include "platform/media/VideoComposition.h"

#include <memory>
#include <vector>

namespace media {

// Frames built by a video compositor: one per frame duration over the asset's length, each from
// the source frames that show at that time, found through the asset's time mapping. The compositor
// is made for this output by the composition's factory; fetch it with compositor() to configure it
// before reading starts. Requests reach it on this output's thread.
class VideoCompositionOutput final : public ReaderOutput {
  public:
    // Throws MediaError for a video composition without frame duration, render size or compositor.
    VideoCompositionOutput(std::vector<AssetTrack> videoTracks, VideoComposition composition);
    ~VideoCompositionOutput() override;

    const VideoComposition& videoComposition() const { return composition_; }
    const std::shared_ptr<VideoCompositor>& compositor() const { return compositor_; }
    const RenderContext& renderContext() const { return *renderContext_; }

  private:
    void prepare(const Asset& asset) override;
    void produce() override;
    void interrupt() override;

    VideoComposition composition_;
    std::shared_ptr<VideoCompositor> compositor_;
    std::shared_ptr<RenderContext> renderContext_;
    Time length_ = Time::zero();
    std::unique_ptr<CompositionFrameBuilder> builder_;
};

} // namespace media
