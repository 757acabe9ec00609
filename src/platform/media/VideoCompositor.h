#pragma once

#include <functional>
#include <memory>

namespace media {

class CompositionRequest;
class RenderContext;

// Draws the frames of a video composition. Requests come one at a time on a thread of the media
// layer (never the caller's), each to be finished with a frame or an error, at once or later.
class VideoCompositor {
  public:
    virtual ~VideoCompositor() = default;

    // The context the following requests render into; comes before the first request.
    virtual void renderContextChanged(RenderContext& context) { (void)context; }
    virtual void startRequest(std::shared_ptr<CompositionRequest> request) = 0;
    // Reading stops: requests still pending will not be waited for.
    virtual void cancelAllPendingRequests() {}
};

// Makes the compositor for one reader output or player item; its owner fetches it from there to
// configure it.
using VideoCompositorFactory = std::function<std::shared_ptr<VideoCompositor>()>;

} // namespace media
