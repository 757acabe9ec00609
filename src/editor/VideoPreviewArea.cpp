#include "editor/VideoPreviewArea.h"

#include "editor/BusyIndicator.h"
#include "editor/PlayerView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace tamrix {

namespace {
constexpr qreal cornerRadius = 8;
}

VideoPreviewArea::VideoPreviewArea(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(160, 90);
    loading_ = new QWidget(this);
    auto* row = new QHBoxLayout(loading_);
    row->setSpacing(8);
    row->addStretch();
    row->addWidget(new BusyIndicator);
    auto* label = new QLabel("Loading preview...");
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    row->addWidget(label);
    row->addStretch();
}

QRectF VideoPreviewArea::fittedRect(const QRectF& area, std::optional<double> ratio) {
    if (!ratio || !(*ratio > 0) || area.isEmpty()) return area;
    double width = area.width();
    double height = width / *ratio;
    if (height > area.height()) {
        height = area.height();
        width = height * *ratio;
    }
    return QRectF(area.center().x() - width / 2, area.center().y() - height / 2, width, height);
}

void VideoPreviewArea::setAspectRatio(std::optional<double> ratio) {
    if (ratio == aspectRatio_) return;
    aspectRatio_ = ratio;
    layoutBox();
    update();
}

void VideoPreviewArea::setPlayer(media::Player& player) {
    if (view_) return;
    view_ = new PlayerView(this);
    view_->setCornerRadius(cornerRadius);
    view_->attach(player);
    view_->hide();
    connect(view_, &PlayerView::firstFrameShown, this, [this] {
        view_->show();
        loading_->hide();
    });
    layoutBox();
}

QRect VideoPreviewArea::boxRect() const {
    return fittedRect(QRectF(rect()), aspectRatio_).toAlignedRect();
}

bool VideoPreviewArea::isLoading() const {
    return !loading_->isHidden();
}

void VideoPreviewArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(fittedRect(QRectF(rect()), aspectRatio_), cornerRadius, cornerRadius);
    painter.fillPath(box, Qt::black);
}

void VideoPreviewArea::resizeEvent(QResizeEvent*) {
    layoutBox();
}

void VideoPreviewArea::layoutBox() {
    const QRect box = boxRect();
    loading_->setGeometry(box);
    if (view_) view_->setGeometry(box);
}

} // namespace tamrix
