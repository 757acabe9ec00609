#include "recording/RecordingBar.h"

#include "recording/BarStyle.h"
#include "recording/RecordingFlow.h"
#include "render/TimeFormatter.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace tamrix {

RecordingBar::RecordingBar(RecordingFlow& flow, QWidget* parent) : QWidget(parent) {
    QHBoxLayout* layout = makeBarLayout(this);
    QPixmap dot(10, 10);
    dot.fill(Qt::transparent);
    {
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(dangerColor()));
        painter.drawEllipse(QRectF(0, 0, 10, 10));
    }
    auto* dotLabel = new QLabel;
    dotLabel->setPixmap(dot);
    layout->addWidget(dotLabel);

    time_ = new QLabel(QString::fromStdString(formatTime(0)));
    time_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(time_);
    connect(&flow, &RecordingFlow::recordingDurationChanged, this,
            [this](double seconds) { time_->setText(QString::fromStdString(formatTime(seconds))); });

    stop_ = new QPushButton("Stop");
    stop_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QPalette palette = stop_->palette();
    palette.setColor(QPalette::Button, toQColor(dangerColor()));
    palette.setColor(QPalette::ButtonText, Qt::white);
    stop_->setPalette(palette);
    connect(stop_, &QPushButton::clicked, &flow, &RecordingFlow::stopRecording);
    layout->addWidget(stop_);
}

} // namespace tamrix
