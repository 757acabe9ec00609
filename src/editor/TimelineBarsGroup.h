#pragma once

// Qt first: moc, reading the model's headers before Qt's, fails on the standard library's <concepts>.
// clang-format off
#include <QWidget>
#include "model/TimelineTrack.h"
// clang-format on

#include <optional>

namespace tamrix {

class AppState;
class PlayerTimeObserver;
class TimelinePlayhead;
class VideoTrimBar;
class ZoomEventsBar;

// The timeline block under the transport: a ruler of output time, the segment bar, a gap and the
// zoom bar, with one playhead across them. A tap on the ruler seeks there.
class TimelineBarsGroup : public QWidget {
    Q_OBJECT

  public:
    // Horizontal inset of the ruler and of the playhead's track; the bars inset theirs alike.
    static constexpr int hPad = 16;
    static constexpr int tickHeight = 16;
    static constexpr int trimBarHeight = 40;
    static constexpr int barGap = 4;
    static constexpr int zoomBarHeight = 44;
    // Above the rows, for the playhead's grip that stands over their top.
    static constexpr int gripOverhang = 2;
    static constexpr int rowsHeight = tickHeight + trimBarHeight + barGap + zoomBarHeight;

    TimelineBarsGroup(AppState& appState, PlayerTimeObserver& timeObserver, QWidget* parent = nullptr);

    VideoTrimBar* trimBar() const { return trimBar_; }
    ZoomEventsBar* zoomBar() const { return zoomBar_; }
    // Where the playhead stands, in the group's coordinates; none while it is hidden.
    std::optional<double> playheadX() const;
    // The ruler's track: the player's duration, laid out over the width between the insets.
    TimelineTrack rulerTrack() const;
    // The tap's x in the ruler row, insets included.
    void seekFromRulerTap(double x);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QRect rulerRow() const;
    void updatePlayhead();

    AppState& appState_;
    PlayerTimeObserver& timeObserver_;
    VideoTrimBar* trimBar_;
    ZoomEventsBar* zoomBar_;
    TimelinePlayhead* playhead_;
    std::optional<QPointF> rulerPress_;
};

} // namespace tamrix
