#include "editor/ImageTile.h"

#include "editor/EditorTheme.h"
#include "editor/ThumbnailCache.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

namespace tamrix {

namespace {

constexpr double cornerRadius = 6;

} // namespace

ImageTile::ImageTile(BackgroundImageSource source, ThumbnailCache& cache, QWidget* parent)
    : QAbstractButton(parent), source_(std::move(source)), cache_(&cache) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pictureKey_ = QFile::decodeName(QByteArray::fromStdString(pictureFile().string()));
    connect(&cache, &ThumbnailCache::thumbnailLoaded, this, [this](const QString& file) {
        if (file == pictureKey_) update();
    });
}

const std::filesystem::path& ImageTile::pictureFile() const {
    return source_.thumbnailURL ? *source_.thumbnailURL : source_.url;
}

void ImageTile::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

void ImageTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);

    const qreal ratio = devicePixelRatioF();
    const QImage* picture = cache_ ? cache_->thumbnail(pictureFile(), size() * ratio) : nullptr;
    showsPicture_ = picture != nullptr;
    if (!picture) {
        painter.fillPath(shape, EditorTheme::quaternary());
        return;
    }
    const QSize devicePixels = size() * ratio;
    if (scaled_.isNull() || scaled_.size() != devicePixels) {
        // Cover the tile, cropping the middle.
        const QImage cover =
            picture->scaled(devicePixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QRect middle((cover.width() - devicePixels.width()) / 2,
                           (cover.height() - devicePixels.height()) / 2, devicePixels.width(),
                           devicePixels.height());
        scaled_ = QPixmap::fromImage(cover.copy(middle));
        scaled_.setDevicePixelRatio(ratio);
    }
    // A texture brush keeps the rounded edge anti-aliased, which a clip would not.
    painter.fillPath(shape, QBrush(scaled_));
    if (selected_) {
        QPainterPath ring;
        ring.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ring);
    }
}

} // namespace tamrix
