#include "editor/PlayerView.h"

#include "editor/PlayerFrameImage.h"
#include "platform/media/Player.h"

#include <QPainter>
#include <QPainterPath>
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
    if (frame_.isNull()) return;
    if (!shownFrame_) {
        shownFrame_ = true;
        emit firstFrameShown();
    }
    emit frameShown();
}

void PlayerView::setCornerRadius(qreal radius) {
    cornerRadius_ = radius;
    setAttribute(Qt::WA_OpaquePaintEvent, radius <= 0);
    setAttribute(Qt::WA_TranslucentBackground, radius > 0);
    update();
}

void PlayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QSize fitted = frame_.isNull() ? QSize() : frame_.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    if (cornerRadius_ <= 0) {
        painter.fillRect(rect(), Qt::black);
        if (frame_.isNull()) return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, frame_);
        return;
    }
    // A clip path would cut the corners aliased; filling a rounded path with the frame as its
    // brush keeps them smooth.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    painter.fillPath(outline, Qt::black);
    if (frame_.isNull()) return;
    QBrush brush(frame_);
    QTransform transform;
    transform.translate(target.x(), target.y());
    transform.scale(qreal(target.width()) / frame_.width(), qreal(target.height()) / frame_.height());
    brush.setTransform(transform);
    QPainterPath picture;
    picture.addRect(QRectF(target));
    painter.fillPath(outline.intersected(picture), brush);
}

} // namespace tamrix
