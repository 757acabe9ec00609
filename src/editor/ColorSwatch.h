#pragma once

#include "model/BackgroundColor.h"

#include <QAbstractButton>

namespace tamrix {

// A round swatch of a background colour, ringed in white while it is the background.
class ColorSwatch : public QAbstractButton {
    Q_OBJECT

  public:
    explicit ColorSwatch(BackgroundColor colour, QWidget* parent = nullptr);

    const BackgroundColor& colour() const { return colour_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    QSize sizeHint() const override { return {28, 28}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    BackgroundColor colour_;
    bool selected_ = false;
};

} // namespace tamrix
