#pragma once

#include "model/BackgroundImageSource.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>

namespace tamrix {

class ThumbnailCache;

// A background image in the sidebar's grid: its thumbnail (or the file itself) cropped to the
// tile with rounded corners, ringed in white while it is the background; a grey plate while the
// picture is not read or cannot be. The picture is asked for when the tile is first painted.
class ImageTile : public QAbstractButton {
    Q_OBJECT

  public:
    ImageTile(BackgroundImageSource source, ThumbnailCache& cache, QWidget* parent = nullptr);

    const BackgroundImageSource& source() const { return source_; }
    // The file the tile shows: the thumbnail when there is one, else the image.
    const std::filesystem::path& pictureFile() const;
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // Whether the last paint drew the picture (else the placeholder).
    bool showsPicture() const { return showsPicture_; }

    QSize sizeHint() const override { return {120, 75}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    BackgroundImageSource source_;
    QPointer<ThumbnailCache> cache_;
    QString pictureKey_;
    QPixmap scaled_;
    bool selected_ = false;
    bool showsPicture_ = false;
};

} // namespace tamrix
