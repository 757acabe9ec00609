#pragma once

// Qt first: moc, reading the model's headers before Qt's, fails on the standard library's <concepts>.
// clang-format off
#include <QWidget>
#include "model/Uuid.h"
#include "model/ZoomBarLayout.h"
#include "model/ZoomOperations.h"
// clang-format on

#include <optional>

class QMenu;

namespace tamrix {

class AppState;
class PlayerTimeObserver;

// The timeline's row of zooms, laid out in output time over the recording's length from its
// metadata: a tap on a block's middle toggles its selection, a drag on it moves the zoom, drags
// on its edges move where the zoom starts and ends, its context menu deletes it, and a tap
// elsewhere clears the selection and seeks. Reads and writes AppState's zoom list and selection.
class ZoomEventsBar : public QWidget {
    Q_OBJECT

  public:
    static constexpr int inset = 16;
    static constexpr double handleWidth = 10;

    ZoomEventsBar(AppState& appState, PlayerTimeObserver& timeObserver, QWidget* parent = nullptr);

    // In track coordinates (0 at the track's leading edge).
    ZoomBarLayout currentLayout() const;
    // The recording's length: its metadata's end time, 0 without metadata.
    double duration() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    struct Press {
        double x = 0;
        double y = 0;
        std::optional<ZoomBarLayout::Part> part;
        Uuid clickID;
        bool dragging = false;
    };

    double trackX(double widgetX) const { return widgetX - inset; }
    void drag(const Press& press, double x);
    void toggleSelection(const Uuid& id);
    void seekFromTap(double x);
    void deleteZoom(const Uuid& id);
    void updateResizeCursor(double x);

    AppState& appState_;
    PlayerTimeObserver& timeObserver_;
    std::optional<Press> press_;
    std::optional<ZoomDragStart> dragStart_;
};

} // namespace tamrix
