#pragma once

// Qt first: moc, reading the model's headers before Qt's, fails on the standard library's <concepts>.
// clang-format off
#include <QWidget>
#include "model/SegmentBarLayout.h"
// clang-format on

#include <optional>

namespace tamrix {

class AppState;
class PlayerTimeObserver;

// The timeline's row of segments, laid out in output time: a tap seeks and selects the segment
// under it, the handles trim the first segment's start and the last one's end, and the handles
// between segments move their shared boundary. Reads and writes AppState's segments and segment
// selection; seeks through the playback controller.
class VideoTrimBar : public QWidget {
    Q_OBJECT

  public:
    // The track leaves this much room on either side, for the handles that stand over its ends.
    static constexpr int inset = 16;
    static constexpr double handleWidth = 12;

    VideoTrimBar(AppState& appState, PlayerTimeObserver& timeObserver, QWidget* parent = nullptr);

    // The bar as it is laid out now, in track coordinates (0 at the track's leading edge).
    SegmentBarLayout currentLayout() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    // A press and what it turned into; the drags keep the layout of their start.
    struct Press {
        double x = 0;
        double y = 0;
        std::optional<SegmentBarLayout::Handle> handle;
        SegmentBarLayout layout;
        bool dragging = false;
    };

    double trackX(double widgetX) const { return widgetX - inset; }
    void drag(const Press& press, double x);
    void selectSegmentAt(double x);
    void updateResizeCursor(double x);

    AppState& appState_;
    PlayerTimeObserver& timeObserver_;
    std::optional<Press> press_;
};

} // namespace tamrix
