#include "render/ZoomCompositor.h"

#include "render/CompositorLayout.h"
#include "render/ImageLoader.h"
#include "render/ShadowImage.h"
#include "render/ZoomCompositionInstruction.h"

#include <QString>
#include <QUrl>

namespace tamrix {
namespace {

std::optional<QUrl> fileUrl(const std::optional<std::filesystem::path>& path) {
    if (!path) return std::nullopt;
    return QUrl::fromLocalFile(QString::fromStdString(path->string()));
}

} // namespace

media::VideoCompositorFactory ZoomCompositor::factory() {
    return [] { return std::make_shared<ZoomCompositor>(); };
}

std::shared_ptr<const ZoomCompositor::Configuration> ZoomCompositor::configuration() const {
    std::lock_guard lock(snapshotMutex_);
    return config_;
}

void ZoomCompositor::configure(const std::function<void(Configuration&)>& edit) {
    std::lock_guard serialised(configureMutex_);
    auto next = std::make_shared<Configuration>(*configuration());
    edit(*next); // outside the snapshot lock: an image may be decoded here
    std::lock_guard lock(snapshotMutex_);
    config_ = std::move(next);
}

void ZoomCompositor::setAnimator(std::shared_ptr<const ZoomAnimator> animator) {
    configure([&](Configuration& c) { c.animator = std::move(animator); });
}

void ZoomCompositor::setBackgroundSettings(std::optional<BackgroundSettings> settings) {
    configure([&](Configuration& c) { c.backgroundSettings = std::move(settings); });
}

void ZoomCompositor::setTimeMapper(std::function<double(double)> mapper) {
    configure([&](Configuration& c) { c.timeMapper = std::move(mapper); });
}

void ZoomCompositor::setRenderer(std::shared_ptr<GpuRenderer> renderer) {
    configure([&](Configuration& c) { c.renderer = std::move(renderer); });
}

void ZoomCompositor::setDisplayScaleFactor(double factor) {
    configure([&](Configuration& c) { c.displayScaleFactor = factor; });
}

void ZoomCompositor::setCursorPositions(std::vector<CursorPosition> positions) {
    auto shared = std::make_shared<const std::vector<CursorPosition>>(std::move(positions));
    configure([&](Configuration& c) { c.cursorPositions = std::move(shared); });
}

void ZoomCompositor::setCursorScale(double scale) {
    configure([&](Configuration& c) { c.cursorScale = scale; });
}

void ZoomCompositor::setWebcamPosition(WebcamPosition position) {
    configure([&](Configuration& c) { c.webcamPosition = position; });
}

void ZoomCompositor::setWebcamSizeFraction(double fraction) {
    configure([&](Configuration& c) { c.webcamSizeFraction = fraction; });
}

void ZoomCompositor::applyBackgroundType(Configuration& c, const BackgroundType& type) {
    if (const auto* colour = std::get_if<BackgroundColor>(&type)) {
        c.cachedBGColor = RgbaColor{static_cast<float>(colour->red), static_cast<float>(colour->green),
                                    static_cast<float>(colour->blue), 1.0f};
        c.cachedBGImage.reset();
        c.cachedBGImageURL.reset();
        return;
    }
    const auto& image = std::get<BackgroundImageSource>(type);
    c.cachedBGColor.reset();
    if (c.cachedBGImageURL == image.url) return;
    c.cachedBGImageURL = image.url;
    c.cachedBGImage = loadImage(QString::fromStdString(image.url.string()));
}

void ZoomCompositor::updateBackgroundCache(const BackgroundType& type) {
    configure([&](Configuration& c) { applyBackgroundType(c, type); });
}

void ZoomCompositor::configureBackground(const BackgroundSettings& settings) {
    configure([&](Configuration& c) {
        c.backgroundSettings = settings;
        applyBackgroundType(c, settings.type);
        ++c.backgroundRevision;
    });
}

void ZoomCompositor::configureWebcam(const std::filesystem::path& url, WebcamPosition position,
                                     double sizeFraction) {
    configure([&](Configuration& c) {
        c.webcamPosition = position;
        c.webcamSizeFraction = sizeFraction;
        c.webcamURL = url;
        ++c.webcamRevision;
    });
}

int ZoomCompositor::shadowImageBuildCount() const {
    std::lock_guard lock(renderMutex_);
    return shadowImageBuilds_;
}

void ZoomCompositor::startRequest(std::shared_ptr<media::CompositionRequest> request) {
    const std::shared_ptr<const Configuration> config = configuration();
    Outcome outcome;
    {
        std::lock_guard lock(renderMutex_);
        outcome = render(*request, *config);
    }
    if (auto* frame = std::get_if<media::PixelBufferRef>(&outcome))
        request->finish(std::move(*frame));
    else
        request->finishWithError(std::get<std::string>(outcome));
}

// Brings what the rendering side keeps in line with the frame's configuration. The renderer's
// caches are driven from here only, so a frame in flight never mixes two configurations.
void ZoomCompositor::syncCaches(const Configuration& config) {
    if (config.webcamRevision != appliedWebcamRevision_) {
        appliedWebcamRevision_ = config.webcamRevision;
        webcam_.reset();
        if (config.webcamURL) webcam_.emplace(*config.webcamURL, config.webcamSourceOpener);
    }
    if (!config.renderer) return;
    if (config.backgroundRevision != appliedBackgroundRevision_ ||
        config.renderer.get() != appliedRenderer_) {
        // The renderer takes the shadow again; the image itself is drawn anew only when its key
        // changes, since nothing else goes into it.
        if (config.renderer.get() != appliedRenderer_) cachedShadowKey_.reset();
        appliedBackgroundRevision_ = config.backgroundRevision;
        appliedRenderer_ = config.renderer.get();
        config.renderer->clearShadow();
    }
    config.renderer->updateBackgroundImage(fileUrl(config.cachedBGImageURL), config.cachedBGImage);
}

void ZoomCompositor::updateShadow(const ShadowCacheKey& key, GpuRenderer& renderer) {
    if (!cachedShadowKey_ || !(*cachedShadowKey_ == key)) {
        cachedShadowImage_ = makeShadowImage(key);
        cachedShadowKey_ = key;
        ++shadowImageBuilds_;
    }
    renderer.updateShadow(cachedShadowImage_, key);
}

ZoomCompositor::Outcome ZoomCompositor::render(const media::CompositionRequest& request,
                                               const Configuration& config) {
    if (!config.animator) return std::string("No zoom animator configured");
    const auto* instruction = dynamic_cast<const ZoomCompositionInstruction*>(&request.instruction());
    media::PixelBufferRef source = instruction ? request.sourceFrame(instruction->trackID) : nullptr;
    if (!source) return std::string("Missing source frame");

    double t = request.compositionTime().seconds();
    if (config.timeMapper) t = config.timeMapper(t);
    const ZoomKeyframe kf = config.animator->keyframe(t);

    syncCaches(config);
    const bool webcamEnabled = webcam_ && webcam_->enabled();
    if (!config.backgroundSettings && !kf.isZoomed() && !webcamEnabled && config.cursorPositions->empty())
        return source;

    media::PixelBufferRef output = request.renderContext().newPixelBuffer();
    if (!output) return std::string("Failed to create output buffer");
    if (!config.renderer) return std::string("GPU renderer unavailable");
    GpuRenderer& renderer = *config.renderer;

    const auto srcW = static_cast<float>(source->width()), srcH = static_cast<float>(source->height());
    const auto outW = static_cast<float>(output->width()), outH = static_cast<float>(output->height());

    GpuRenderer::RenderParams params;
    params.source = source;
    params.output = output;
    params.canvasWidth = outW;
    params.canvasHeight = outH;
    params.keyframe = kf;
    params.bgColor = config.cachedBGColor;
    params.hasBackground = config.backgroundSettings.has_value();

    InsetGeometry inset{0, 0, outW, outH, 0};
    if (config.backgroundSettings) {
        inset = insetGeometry(*config.backgroundSettings, srcW, srcH, outW, outH);
        updateShadow({output->width(), output->height(), inset.x, inset.y, inset.width, inset.height,
                      inset.cornerRadius},
                     renderer);
    }
    params.insetX = inset.x;
    params.insetY = inset.y;
    params.insetW = inset.width;
    params.insetH = inset.height;
    params.cornerRadius = inset.cornerRadius;

    if (webcamEnabled) {
        if (media::PixelBufferRef frame = webcam_->frameAt(t)) {
            const WebcamPlacement placement =
                webcamPlacement(config.webcamPosition, config.webcamSizeFraction, kf.scale, outW, outH,
                                frame->width(), frame->height());
            params.webcam = std::move(frame);
            params.webcamRect = placement.rect;
            params.webcamDrawRect = placement.drawRect;
            params.webcamCornerRadius = static_cast<float>(placement.cornerRadius);
        }
    }

    if (const auto cursor = interpolatedCursorPosition(*config.cursorPositions, t)) {
        params.cursorX = static_cast<float>(cursor->x);
        params.cursorY = static_cast<float>(cursor->y);
    }
    params.cursorScale = static_cast<float>(config.cursorScale);

    // An output the GPU did not draw holds an old frame: better no frame than a wrong one.
    if (!renderer.render(params)) return std::string("GPU renderer unavailable");
    return output;
}

} // namespace tamrix
