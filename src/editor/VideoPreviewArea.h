#pragma once

#include <QRectF>
#include <QWidget>
#include <optional>

class QLabel;

namespace media {
class Player;
}

namespace tamrix {

class BusyIndicator;
class PlayerView;

// The preview: a black rounded box at the canvas ratio, as large as fits, showing the player's
// frames, with "Loading preview..." until the first one.
class VideoPreviewArea : public QWidget {
    Q_OBJECT

  public:
    explicit VideoPreviewArea(QWidget* parent = nullptr);

    // Width over height; none takes all the space.
    void setAspectRatio(std::optional<double> ratio);
    std::optional<double> aspectRatio() const { return aspectRatio_; }
    // The first player stays for the area's life; a later one changes nothing.
    void setPlayer(media::Player& player);

    QRect boxRect() const;
    PlayerView* playerView() const { return view_; }
    bool isLoading() const;

    // The largest rectangle of the ratio centred in `area`.
    static QRectF fittedRect(const QRectF& area, std::optional<double> ratio);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutBox();

    std::optional<double> aspectRatio_;
    PlayerView* view_ = nullptr;
    QWidget* loading_;
};

} // namespace tamrix
