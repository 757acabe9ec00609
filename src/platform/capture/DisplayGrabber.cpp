#include "platform/capture/DisplayGrabber.h"

#include "platform/capture/CaptureError.h"
#include "platform/desktop/XcbConnection.h"

#include <algorithm>
#include <xcb/composite.h>

namespace capture {

using desktop::Rect;
using desktop::XcbReply;

namespace {

int px(double value) {
    return static_cast<int>(value);
}

bool contains(const std::vector<xcb_window_t>& windows, xcb_window_t window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

} // namespace

DisplayGrabber::DisplayGrabber(const desktop::XcbConnection& connection, Rect region,
                               std::vector<xcb_window_t> excludedWindows)
    : connection_(connection),
      region_(region), rootBounds_{0, 0, static_cast<double>(connection.screen()->width_in_pixels),
                                   static_cast<double>(connection.screen()->height_in_pixels)},
      excluded_(std::move(excludedWindows)), screen_(connection), patch_(connection) {
    if (excluded_.empty()) return;
    // Automatic redirection keeps every top-level's full content in a pixmap of its own, covered parts
    // included, while the server still paints the screen as before.
    XcbReply<xcb_generic_error_t> error(xcb_request_check(
        connection_.get(), xcb_composite_redirect_subwindows_checked(connection_.get(), connection_.root(),
                                                                     XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
    if (error) throw CaptureError("Cannot redirect the desktop's windows: " + desktop::describe(*error));
}

std::optional<GrabbedImage> DisplayGrabber::grab() {
    const Rect visible = region_.intersection(rootBounds_);
    if (visible.isEmpty()) return std::nullopt;
    if (!screen_.read(connection_.root(), px(visible.x), px(visible.y), px(visible.width),
                      px(visible.height)))
        return std::nullopt;
    if (!excluded_.empty()) {
        std::vector<xcb_window_t> topLevels = childrenOf(connection_, connection_.root());
        std::vector<Rect> areas = excludedAreas(topLevels, visible);
        if (!areas.empty()) {
            ImageView image{screen_.data(), screen_.width(), screen_.height(), screen_.stride()};
            rebuild(image, visible, areas, topLevels);
        }
    }
    return place(visible);
}

std::vector<Rect> DisplayGrabber::excludedAreas(const std::vector<xcb_window_t>& topLevels,
                                                const Rect& visible) {
    std::vector<xcb_window_t> ownTopLevels;
    for (xcb_window_t window : excluded_) {
        auto cached = topLevelCache_.find(window);
        if (cached == topLevelCache_.end() || !contains(topLevels, cached->second)) {
            // New, or reparented since: look it up again.
            std::optional<xcb_window_t> topLevel = topLevelOf(connection_, window);
            if (!topLevel) {
                topLevelCache_.erase(window);
                continue;
            }
            cached = topLevelCache_.insert_or_assign(window, *topLevel).first;
        }
        if (!contains(ownTopLevels, cached->second)) ownTopLevels.push_back(cached->second);
    }
    std::vector<Rect> areas;
    std::vector<std::optional<WindowPlacement>> placements = placementsOf(connection_, ownTopLevels);
    for (const std::optional<WindowPlacement>& placement : placements) {
        if (!placement || !placement->isViewable) continue;
        Rect area = placement->frame.intersection(visible);
        if (!area.isEmpty()) areas.push_back(area);
    }
    ownTopLevels_ = std::move(ownTopLevels);
    return areas;
}

void DisplayGrabber::rebuild(const ImageView& image, const Rect& visible, const std::vector<Rect>& areas,
                             const std::vector<xcb_window_t>& topLevels) {
    std::vector<Layer> layers;
    std::vector<std::optional<WindowPlacement>> placements = placementsOf(connection_, topLevels);
    for (size_t i = 0; i < topLevels.size(); ++i) {
        const std::optional<WindowPlacement>& placement = placements[i];
        if (!placement || !placement->isViewable || placement->isInputOnly) continue;
        if (placement->depth != 24 && placement->depth != 32) continue;
        if (contains(ownTopLevels_, topLevels[i])) continue;
        layers.push_back(Layer{topLevels[i], *placement});
    }
    for (const Rect& area : areas) {
        paintBackground(image, visible, area);
        for (const Layer& layer : layers)
            if (layer.placement.frame.intersects(area)) paintLayer(image, visible, area, layer);
    }
}

void DisplayGrabber::paintBackground(const ImageView& image, const Rect& visible, const Rect& area) {
    const int dx = px(area.x - visible.x), dy = px(area.y - visible.y);
    const int width = px(area.width), height = px(area.height);
    // Desktops without a desktop window publish their wallpaper as a pixmap on the root.
    auto wallpaper = desktop::readProperty32(connection_, connection_.root(),
                                             connection_.atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP);
    if (wallpaper && !wallpaper->empty() &&
        patch_.read((*wallpaper)[0], px(area.x), px(area.y), width, height)) {
        ImageView from{patch_.data(), patch_.width(), patch_.height(), patch_.stride()};
        copyPixels(from, 0, 0, image, dx, dy, width, height, true);
        return;
    }
    fillPixels(image, dx, dy, width, height, 0xFF000000u);
}

void DisplayGrabber::paintLayer(const ImageView& image, const Rect& visible, const Rect& area,
                                const Layer& layer) {
    const Rect part = layer.placement.frame.intersection(area);
    xcb_pixmap_t pixmap = xcb_generate_id(connection_.get());
    xcb_composite_name_window_pixmap(connection_.get(), layer.window, pixmap);
    bool ok = patch_.read(pixmap, px(part.x - layer.placement.frame.x), px(part.y - layer.placement.frame.y),
                          px(part.width), px(part.height));
    xcb_free_pixmap(connection_.get(), pixmap);
    if (!ok) return; // gone or unmapped since the placement was read
    ImageView from{patch_.data(), patch_.width(), patch_.height(), patch_.stride()};
    const int dx = px(part.x - visible.x), dy = px(part.y - visible.y);
    if (layer.placement.depth == 32)
        blendPixels(from, 0, 0, image, dx, dy, px(part.width), px(part.height));
    else
        copyPixels(from, 0, 0, image, dx, dy, px(part.width), px(part.height), true);
}

GrabbedImage DisplayGrabber::place(const Rect& visible) {
    ImageView image{screen_.data(), screen_.width(), screen_.height(), screen_.stride()};
    if (visible == region_) return GrabbedImage{image, true};
    const int width = px(region_.width), height = px(region_.height);
    canvas_.assign(static_cast<size_t>(width) * height * 4, 0);
    ImageView canvas{canvas_.data(), width, height, width * 4};
    copyPixels(image, 0, 0, canvas, px(visible.x - region_.x), px(visible.y - region_.y), image.width,
               image.height, false);
    return GrabbedImage{canvas, true};
}

} // namespace capture
