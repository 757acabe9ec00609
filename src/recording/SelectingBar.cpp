#include "recording/SelectingBar.h"

#include "recording/BarStyle.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tamrix {

SelectingBar::SelectingBar(std::function<void()> onCancel, QWidget* parent) : QWidget(parent) {
    QHBoxLayout* layout = makeBarLayout(this);
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(48, 10);
    layout->addWidget(busy);
    auto* label = new QLabel("Select area...");
    label->setPalette(secondaryTextPalette(label->palette()));
    layout->addWidget(label);
    cancel_ = new QPushButton("Cancel");
    connect(cancel_, &QPushButton::clicked, this, [onCancel] { onCancel(); });
    layout->addWidget(cancel_);
}

} // namespace tamrix
