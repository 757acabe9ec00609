#pragma once

#include "model/CodableRect.h"
#include "platform/desktop/Screen.h"

#include <QWidget>
#include <cstdint>
#include <functional>

class QScreen;

namespace tamrix {

class SelectionView;

// A borderless window above everything on one display (override-redirect, so no window manager is
// involved) in which the user drags out the area to record. It only hides itself before a callback
// runs; the caller deletes it, with deleteLater when inside a callback.
class SelectionOverlayWindow : public QWidget {
    Q_OBJECT

  public:
    explicit SelectionOverlayWindow(desktop::Screen screen, QWidget* parent = nullptr);
    ~SelectionOverlayWindow() override;

    // The rectangle in points from the display's top-left corner, its size even, and the display's id.
    std::function<void(CodableRect, std::uint32_t)> onSelection;
    std::function<void()> onCancel;

    // Pictures the display, covers it and takes the keyboard so that Escape arrives.
    void present();

    const desktop::Screen& displayScreen() const { return screen_; }
    SelectionView* view() const { return view_; }

    // The Qt screen showing a display: matched by name, because the two disagree on geometry as soon as
    // the scale is not 1. The primary screen when none matches.
    static QScreen* qScreenFor(const desktop::Screen& screen);

  private:
    void deliverSelection(CodableRect rect);
    void deliverCancel();
    void dismiss();
    void grabKeyboardWithRetry(int attemptsLeft);

    desktop::Screen screen_;
    SelectionView* view_;
    // One answer per presentation: a key press queued behind the finishing mouse-up must not cancel
    // the area already chosen.
    bool answered_ = false;
};

} // namespace tamrix
