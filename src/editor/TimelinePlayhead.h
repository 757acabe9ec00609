#pragma once

#include <QWidget>
#include <optional>

namespace tamrix {

// The playhead over the timeline's rows: a white line down the whole widget with a grip at its
// top. Lets every pointer event through to the rows beneath. Repaints only the strips it leaves
// and enters, since it moves with every tick of playback.
class TimelinePlayhead : public QWidget {
    Q_OBJECT

  public:
    static constexpr double lineWidth = 2;
    static constexpr QSizeF gripSize{8, 12};

    explicit TimelinePlayhead(QWidget* parent = nullptr);

    // None hides it. In the widget's coordinates.
    std::optional<double> position() const { return x_; }
    void setPosition(std::optional<double> x);
    // The line's top; the grip's top edge stands 2 above it.
    void setLineTop(double top);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect strip(double x) const;

    std::optional<double> x_;
    double lineTop_ = 0;
};

} // namespace tamrix
