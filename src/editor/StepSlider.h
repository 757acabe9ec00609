#pragma once

#include <QSlider>

namespace tamrix {

// The slider position, in hundredths, of the grid point min + k * step nearest to `units`, for a
// range and step given in hundredths; never past the last grid point at or below `maxUnits`.
int snapToStep(int units, int minUnits, int maxUnits, int stepUnits);

// A horizontal slider over a closed range with a fixed step, for model values that are multiples
// of 0.01. It counts in hundredths so that a model value off the step grid (a corner radius of 32
// on a grid of 10) is shown as it is: only a user's move snaps to the grid and is reported; showing
// a model value never reports one.
class StepSlider : public QSlider {
    Q_OBJECT

  public:
    StepSlider(double minimum, double maximum, double step, QWidget* parent = nullptr);

    // Shows the model's value, clamped to the range; reports nothing.
    void showValue(double value);
    // The value at the slider's position.
    double shownValue() const { return value() / 100.0; }

    double minimumValue() const { return minUnits_ / 100.0; }
    double maximumValue() const { return maxUnits_ / 100.0; }
    double stepValue() const { return stepUnits_ / 100.0; }

  signals:
    // A move by the user, snapped to the step grid; sent once per grid point reached.
    void valueEdited(double value);

  protected:
    // The wheel scrolls the sidebar, never the value.
    void wheelEvent(QWheelEvent* event) override;

  private:
    void userMoved(int units);

    int minUnits_;
    int maxUnits_;
    int stepUnits_;
    int shownUnits_;
    bool snapping_ = false;
};

} // namespace tamrix
