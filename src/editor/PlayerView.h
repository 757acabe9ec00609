#pragma once

#include "platform/media/PixelBuffer.h"

#include <QImage>
#include <QWidget>

namespace media {
class Player;
}

namespace tamrix {

// Shows the player's latest frame scaled to fit, keeping its aspect ratio, with black bars around it.
class PlayerView : public QWidget {
    Q_OBJECT

  public:
    explicit PlayerView(QWidget* parent = nullptr);

    // Takes the player's frames. They arrive through the executor the player was made with, which must
    // run them on the main thread; frames that come after this view is gone are dropped.
    void attach(media::Player& player);
    // Shows this frame until the next one; null clears the view.
    void setFrame(media::PixelBufferRef frame);
    // Rounds the view's corners, anti-aliased; what lies outside them stays unpainted.
    void setCornerRadius(qreal radius);
    const QImage& frame() const { return frame_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  signals:
    void firstFrameShown();
    // Each frame, once it is the one shown.
    void frameShown();

  private:
    QImage frame_;
    qreal cornerRadius_ = 0;
    bool shownFrame_ = false;
};

} // namespace tamrix
