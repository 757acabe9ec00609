#include "editor/StepSlider.h"

#include "editor/EditorTheme.h"

#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tamrix {

namespace {

int toUnits(double value) {
    return static_cast<int>(std::lround(value * 100.0));
}

} // namespace

int snapToStep(int units, int minUnits, int maxUnits, int stepUnits) {
    if (stepUnits <= 0 || maxUnits <= minUnits) return minUnits;
    const int lastStep = (maxUnits - minUnits) / stepUnits;
    const double steps = static_cast<double>(units - minUnits) / stepUnits;
    const int k = std::clamp(static_cast<int>(std::lround(steps)), 0, lastStep);
    return minUnits + k * stepUnits;
}

StepSlider::StepSlider(double minimum, double maximum, double step, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), minUnits_(toUnits(minimum)), maxUnits_(toUnits(maximum)),
      stepUnits_(std::max(1, toUnits(step))), shownUnits_(minUnits_) {
    setFocusPolicy(Qt::NoFocus);
    setRange(minUnits_, maxUnits_);
    setSingleStep(stepUnits_);
    setPageStep(stepUnits_);
    QPalette tinted = palette();
    tinted.setColor(QPalette::Highlight, EditorTheme::accent());
    setPalette(tinted);
    connect(this, &QSlider::valueChanged, this, &StepSlider::userMoved);
}

void StepSlider::showValue(double value) {
    const QSignalBlocker blocker(this);
    shownUnits_ = std::clamp(toUnits(value), minUnits_, maxUnits_);
    setValue(shownUnits_);
}

void StepSlider::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

void StepSlider::userMoved(int units) {
    if (snapping_) return;
    const int snapped = snapToStep(units, minUnits_, maxUnits_, stepUnits_);
    if (snapped != units) {
        // Moving the handle onto the grid point is part of this move, not a second one.
        snapping_ = true;
        setValue(snapped);
        snapping_ = false;
    }
    if (snapped == shownUnits_) return;
    shownUnits_ = snapped;
    emit valueEdited(snapped / 100.0);
}

} // namespace tamrix
