#pragma once

#include "platform/capture/ScreenGrabber.h"
#include "platform/capture/ShmImage.h"
#include "platform/capture/WindowOwnership.h"
#include "platform/capture/WindowTree.h"

#include <map>
#include <vector>

namespace capture {

// Grabs a rectangle of the root window. Where one of the excluded windows covers part of it, that
// part is built again from the other top-level windows' own pixmaps (XComposite), bottom to top, over
// the desktop background, so that the excluded windows never show. Needs the root's children
// redirected while it runs, which it does itself when there is anything to exclude.
class DisplayGrabber : public ScreenGrabber {
  public:
    // region: in root pixels, may reach beyond the screen (that part stays black).
    DisplayGrabber(const desktop::XcbConnection& connection, desktop::Rect region,
                   std::vector<xcb_window_t> excludedWindows);

    std::optional<GrabbedImage> grab() override;

  private:
    struct Layer {
        xcb_window_t window;
        WindowPlacement placement;
    };

    std::vector<desktop::Rect> excludedAreas(const std::vector<xcb_window_t>& topLevels,
                                             const desktop::Rect& visible);
    void rebuild(const ImageView& image, const desktop::Rect& visible,
                 const std::vector<desktop::Rect>& areas, const std::vector<xcb_window_t>& topLevels);
    void paintBackground(const ImageView& image, const desktop::Rect& visible, const desktop::Rect& area);
    void paintLayer(const ImageView& image, const desktop::Rect& visible, const desktop::Rect& area,
                    const Layer& layer);
    GrabbedImage place(const desktop::Rect& visible);

    const desktop::XcbConnection& connection_;
    desktop::Rect region_;
    desktop::Rect rootBounds_;
    std::vector<xcb_window_t> excluded_;
    std::map<xcb_window_t, xcb_window_t> topLevelCache_; // excluded window -> its top-level
    std::vector<xcb_window_t> ownTopLevels_;             // as found by the last excludedAreas
    ShmImage screen_;
    ShmImage patch_;
    std::vector<uint8_t> canvas_; // for a region that leaves the screen
};

} // namespace capture
