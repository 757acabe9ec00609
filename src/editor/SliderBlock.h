#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace tamrix {

class StepSlider;

// The value row's text: one decimal followed by the suffix ("1.5x", "0.1", "32.0px").
QString sliderValueText(double value, const QString& suffix);

// A titled slider of the sidebar: the value row (title, then the value on the right) over the
// slider. It shows what the model holds and reports the user's moves; it writes nothing itself.
class SliderBlock : public QWidget {
    Q_OBJECT

  public:
    SliderBlock(const QString& title, const QString& suffix, double minimum, double maximum, double step,
                QWidget* parent = nullptr);

    void showValue(double value);

    StepSlider* slider() const { return slider_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* valueLabel() const { return value_; }

  signals:
    void valueEdited(double value);

  private:
    QString suffix_;
    QLabel* title_;
    QLabel* value_;
    StepSlider* slider_;
};

} // namespace tamrix
