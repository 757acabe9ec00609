#pragma once

#include "platform/media/CompositionSegment.h"
#include "platform/media/ReaderOutput.h"
#include "platform/media/RenderContext.h"
#include "platform/media/VideoComposition.h"
#include "platform/media/VideoFrameCursor.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace media {

class FileAsset;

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
    struct TrackSource {
        std::vector<CompositionSegment> segments;
        std::map<std::pair<const FileAsset*, int>, std::unique_ptr<VideoFrameCursor>> cursors;
    };

    void prepare(const Asset& asset) override;
    void produce() override;
    void interrupt() override;

    PixelBufferRef sourceFrame(int32_t trackID, Time t);
    // Null when reading stopped meanwhile. Throws MediaError with the compositor's text.
    PixelBufferRef compose(Time t, std::shared_ptr<const VideoCompositionInstruction> instruction);

    VideoComposition composition_;
    std::shared_ptr<VideoCompositor> compositor_;
    std::shared_ptr<RenderContext> renderContext_;
    Time length_ = Time::zero();
    std::map<int32_t, TrackSource> sources_;

    std::mutex pendingMutex_;
    std::shared_ptr<CompositionRequest> pending_;
};

} // namespace media
