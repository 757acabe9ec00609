#include "editor/PlayerView.h"

#include "editor/PlayerFrameImage.h"
#include "platform/media/Player.h"

#include <QPainter>
#include <QPointer>

namespace tamrix {

PlayerView::PlayerView(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted, the bars included.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlayerView::attach(media::Player& player) {
    player.setVideoOutput([view = QPointer<PlayerView>(this)](media::PixelBufferRef frame, media::Time) {
        if (view) view->setFrame(std::move(frame));
    });
}

void PlayerView::setFrame(media::PixelBufferRef frame) {
    frame_ = playerFrameImage(std::move(frame));
    update();
}

void PlayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (frame_.isNull()) return;
    QSize fitted = frame_.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame_);
}

} // namespace tamrix
