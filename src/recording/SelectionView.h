#pragma once

#include "model/CodableRect.h"
#include "recording/SelectionDrag.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>
#include <functional>

namespace tamrix {

// The content of the area overlay: the display dimmed, the dragged rectangle clear with an outline and
// its size above it. Coordinates are points from the display's top-left corner.
class SelectionView : public QWidget {
    Q_OBJECT

  public:
    explicit SelectionView(QWidget* parent = nullptr);

    // Receives the finished rectangle, its size made even.
    std::function<void(CodableRect)> onSelection;
    // Receives Escape.
    std::function<void()> onCancel;

    // What the display showed before the overlay covered it. Without a compositing manager the overlay
    // cannot be see-through, so it paints this picture instead; without one it relies on transparency.
    void setBackdrop(QPixmap backdrop);

    const SelectionDrag& drag() const { return drag_; }

    const QColor dimColor{0, 0, 0, 77};
    const QColor borderColor;
    const QFont labelFont;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    SelectionDrag drag_;
    QPixmap backdrop_;
};

} // namespace tamrix
