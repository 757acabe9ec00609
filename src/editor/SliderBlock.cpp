#include "editor/SliderBlock.h"

#include "editor/EditorTheme.h"
#include "editor/StepSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tamrix {

QString sliderValueText(double value, const QString& suffix) {
    return QString::asprintf("%.1f", value) + suffix;
}

SliderBlock::SliderBlock(const QString& title, const QString& suffix, double minimum, double maximum,
                         double step, QWidget* parent)
    : QWidget(parent), suffix_(suffix), title_(new QLabel(title, this)), value_(new QLabel(this)),
      slider_(new StepSlider(minimum, maximum, step, this)) {
    title_->setFont(EditorTheme::font(EditorTheme::TextStyle::subheadline));
    value_->setFont(EditorTheme::font(EditorTheme::TextStyle::caption, true));
    QPalette secondary = value_->palette();
    secondary.setColor(QPalette::WindowText, EditorTheme::secondary());
    value_->setPalette(secondary);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(title_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(value_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addLayout(row);
    column->addWidget(slider_);

    connect(slider_, &StepSlider::valueEdited, this, &SliderBlock::valueEdited);
    showValue(minimum);
}

void SliderBlock::showValue(double value) {
    value_->setText(sliderValueText(value, suffix_));
    slider_->showValue(value);
}

} // namespace tamrix
