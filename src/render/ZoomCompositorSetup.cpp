#include "render/ZoomCompositorSetup.h"

#include "render/GpuRenderer.h"
#include "render/ZoomCompositor.h"

namespace tamrix {

std::vector<ClickEvent> clicksInSourcePixels(const std::vector<ClickEvent>& clicks, double factor) {
    std::vector<ClickEvent> scaled;
    scaled.reserve(clicks.size());
    for (ClickEvent click : clicks) {
        click.id = Uuid::random();
        click.x *= factor;
        click.y *= factor;
        scaled.push_back(click);
    }
    return scaled;
}

std::vector<CursorPosition> cursorPositionsInSourcePixels(const std::vector<CursorPosition>& positions,
                                                          double factor) {
    std::vector<CursorPosition> scaled;
    scaled.reserve(positions.size());
    for (CursorPosition p : positions) {
        p.x *= factor;
        p.y *= factor;
        scaled.push_back(p);
    }
    return scaled;
}

bool configureZoomCompositor(const std::shared_ptr<media::VideoCompositor>& base,
                             const ZoomCompositorSetup& setup) {
    auto compositor = std::dynamic_pointer_cast<ZoomCompositor>(base);
    if (!compositor) return false;

    auto animator = std::make_shared<const ZoomAnimator>(
        clicksInSourcePixels(setup.clicks, setup.displayScaleFactor), setup.videoSize);
    auto cursor = std::make_shared<const std::vector<CursorPosition>>(
        cursorPositionsInSourcePixels(setup.cursorPositions, setup.displayScaleFactor));
    const auto current = compositor->configuration();
    std::shared_ptr<GpuRenderer> renderer = current->renderer;
    const bool newRenderer = !renderer;
    if (!renderer) renderer = setup.makeRenderer ? setup.makeRenderer() : GpuRenderer::create();

    compositor->configure([&](ZoomCompositor::Configuration& c) {
        c.animator = std::move(animator);
        c.timeMapper = setup.timeMapper;
        c.displayScaleFactor = setup.displayScaleFactor;
        c.cursorPositions = std::move(cursor);
        c.cursorScale = setup.cursorScale;
        ZoomCompositor::applyBackgroundType(c, setup.backgroundSettings.type);
        // A new renderer or background draws its shadow anew with the next frame; an unchanged one
        // keeps it, so that a full configuration after each edit does not blur it again.
        if (newRenderer || c.backgroundSettings != setup.backgroundSettings) ++c.backgroundRevision;
        c.renderer = std::move(renderer);
        c.backgroundSettings = setup.backgroundSettings;
        if (setup.webcamURL) {
            c.webcamPosition = setup.webcamPosition;
            c.webcamSizeFraction = setup.webcamSizeFraction;
            // The same movie keeps its open reader and where it stands in it.
            if (c.webcamURL != setup.webcamURL) {
                c.webcamURL = setup.webcamURL;
                ++c.webcamRevision;
            }
        }
    });
    return true;
}

} // namespace tamrix
