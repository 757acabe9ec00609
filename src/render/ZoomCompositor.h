#pragma once

#include "model/BackgroundSettings.h"
#include "model/CursorPosition.h"
#include "model/WebcamPosition.h"
#include "platform/media/CompositionRequest.h"
#include "platform/media/VideoCompositor.h"
#include "render/GpuRenderer.h"
#include "render/RgbaColor.h"
#include "render/ShadowCacheKey.h"
#include "render/WebcamFeed.h"
#include "render/ZoomAnimator.h"

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tamrix {

// Draws every frame of a zoom composition: the zoom of the frame's time, the video inset on its
// background with a drop shadow, the cursor and the webcam, through a GpuRenderer. The media layer
// makes one for each reader output or player item (see factory()); its owner then configures it.
//
// Configuration may change from another thread while a frame is drawn: every change replaces one
// immutable Configuration, and each frame reads the one that was current when it began. What a
// frame caches (the shadow image, the webcam reader) belongs to the rendering side alone.
class ZoomCompositor final : public media::VideoCompositor {
  public:
    struct Configuration {
        std::shared_ptr<const ZoomAnimator> animator;
        std::optional<BackgroundSettings> backgroundSettings;
        // Output seconds to source seconds; empty when the composition runs in source time.
        std::function<double(double)> timeMapper;
        std::shared_ptr<GpuRenderer> renderer;
        // Kept for the record; frames are drawn from source pixels.
        double displayScaleFactor = 2.0;
        // Source pixels, sorted by timestamp.
        std::shared_ptr<const std::vector<CursorPosition>> cursorPositions =
            std::make_shared<const std::vector<CursorPosition>>();
        double cursorScale = 3.0;
        WebcamPosition webcamPosition = WebcamPosition::bottomRight;
        double webcamSizeFraction = 0.2;
        // The webcam movie; frames open it anew whenever the revision changes.
        std::optional<std::filesystem::path> webcamURL;
        WebcamFeed::SourceOpener webcamSourceOpener = WebcamFeed::movieOpener();
        std::uint64_t webcamRevision = 0;
        // From the background's type: its colour, or its decoded image and where it came from.
        std::optional<RgbaColor> cachedBGColor;
        std::optional<QImage> cachedBGImage;
        std::optional<std::filesystem::path> cachedBGImageURL;
        // Frames draw the shadow anew whenever this changes.
        std::uint64_t backgroundRevision = 0;
    };

    // Makes a new compositor for each reader output or player item.
    static media::VideoCompositorFactory factory();

    ZoomCompositor() = default;

    std::shared_ptr<const Configuration> configuration() const;
    // Applies the edits as one change: a frame sees all of them or none. Calls are serialised.
    void configure(const std::function<void(Configuration&)>& edit);

    void setAnimator(std::shared_ptr<const ZoomAnimator> animator);
    void setBackgroundSettings(std::optional<BackgroundSettings> settings);
    void setTimeMapper(std::function<double(double)> mapper);
    void setRenderer(std::shared_ptr<GpuRenderer> renderer);
    void setDisplayScaleFactor(double factor);
    void setCursorPositions(std::vector<CursorPosition> positions);
    void setCursorScale(double scale);
    void setWebcamPosition(WebcamPosition position);
    void setWebcamSizeFraction(double fraction);

    // Takes the colour, or decodes the image unless it is the one already decoded.
    void updateBackgroundCache(const BackgroundType& type);
    // The preview's live background change: new settings, their cache, and a new shadow.
    void configureBackground(const BackgroundSettings& settings);
    // Shows the webcam movie in a corner from the next frame on.
    void configureWebcam(const std::filesystem::path& url, WebcamPosition position, double sizeFraction);

    // Draws the frame on the calling thread and finishes the request before returning.
    void startRequest(std::shared_ptr<media::CompositionRequest> request) override;

    // How many times the shadow image has been drawn.
    int shadowImageBuildCount() const;

    // The fields of a Configuration edit that set the background cache.
    static void applyBackgroundType(Configuration& configuration, const BackgroundType& type);

  private:
    using Outcome = std::variant<media::PixelBufferRef, std::string>;

    Outcome render(const media::CompositionRequest& request, const Configuration& config);
    void syncCaches(const Configuration& config);
    void updateShadow(const ShadowCacheKey& key, GpuRenderer& renderer);

    mutable std::mutex snapshotMutex_;
    std::shared_ptr<const Configuration> config_ = std::make_shared<const Configuration>();
    std::mutex configureMutex_;

    // The rendering side. Frames come one at a time; the lock only makes that certain.
    mutable std::mutex renderMutex_;
    std::optional<QImage> cachedShadowImage_;
    std::optional<ShadowCacheKey> cachedShadowKey_;
    int shadowImageBuilds_ = 0;
    std::uint64_t appliedBackgroundRevision_ = 0;
    const GpuRenderer* appliedRenderer_ = nullptr;
    std::optional<WebcamFeed> webcam_;
    std::uint64_t appliedWebcamRevision_ = 0;
};

} // namespace tamrix
