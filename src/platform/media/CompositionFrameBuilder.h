#pragma once

#include "platform/media/Asset.h"
#include "platform/media/CompositionSegment.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/RenderContext.h"
#include "platform/media/VideoComposition.h"
#include "platform/media/VideoFrameCursor.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace media {

class CompositionRequest;

// The frames of a video composition, one at a time on the caller's thread: the source frames that
// show at a time, found through the asset's time mapping, passed through or drawn by a compositor.
// Reader outputs and players build their frames through it.
class CompositionFrameBuilder {
  public:
    // Before the first frame: where the tracks' frames come from.
    void addTracks(const Asset& asset, const std::vector<AssetTrack>& videoTracks);

    // The frame of a track at a time; null where the track has nothing. Throws MediaError.
    PixelBufferRef sourceFrame(int32_t trackID, Time t);
    // Null once interrupted. Throws MediaError with the compositor's text.
    PixelBufferRef frameAt(Time t, const VideoComposition& composition, VideoCompositor& compositor,
                           const std::shared_ptr<RenderContext>& renderContext);
    // From another thread: stops waiting for the frame in flight, and for any later one.
    void interrupt();

  private:
    struct TrackSource {
        std::vector<CompositionSegment> segments;
        std::map<std::pair<const FileAsset*, int>, std::unique_ptr<VideoFrameCursor>> cursors;
    };

    PixelBufferRef compose(Time t, std::shared_ptr<const VideoCompositionInstruction> instruction,
                           VideoCompositor& compositor, const std::shared_ptr<RenderContext>& renderContext);

    std::map<int32_t, TrackSource> sources_;
    std::atomic<bool> interrupted_{false};
    std::mutex pendingMutex_;
    std::shared_ptr<CompositionRequest> pending_;
    VideoCompositor* pendingCompositor_ = nullptr;
};

// Throws MediaError for a video composition without frame duration, render size or compositor.
void validateVideoComposition(const VideoComposition& composition);

// "<seconds> s", for messages.
std::string secondsText(Time t);

} // namespace media
