#include "recording/SelectionView.h"

#include "model/ThemeColors.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tamrix {
namespace {

QColor toQColor(const SrgbColor& c) {
    return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green),
                            static_cast<float>(c.blue), static_cast<float>(c.opacity));
}

QFont makeLabelFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

desktop::Point pointOf(const QMouseEvent* event) {
    return desktop::Point{event->position().x(), event->position().y()};
}

QRectF toQRectF(const desktop::Rect& r) {
    return QRectF(r.x, r.y, r.width, r.height);
}

} // namespace

SelectionView::SelectionView(QWidget* parent)
    : QWidget(parent), borderColor(toQColor(accentNSColor())), labelFont(makeLabelFont()) {
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void SelectionView::setBackdrop(QPixmap backdrop) {
    backdrop_ = std::move(backdrop);
    update();
}

void SelectionView::keyPressEvent(QKeyEvent* event) {
    // Every key stops here, so nothing under the overlay reacts to typing.
    event->accept();
    if (event->key() == Qt::Key_Escape && onCancel) onCancel();
}

void SelectionView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    drag_.press(pointOf(event));
    update();
}

void SelectionView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!(event->buttons() & Qt::LeftButton)) return;
    drag_.move(pointOf(event));
    update();
}

void SelectionView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !drag_.isDragging()) return;
    std::optional<CodableRect> chosen = drag_.release();
    update();
    if (chosen && onSelection) onSelection(*chosen);
}

void SelectionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const desktop::Rect& selection = drag_.currentRect();
    const bool hasSelection = selection.width > 0 && selection.height > 0;
    const QRectF clear = toQRectF(selection);

    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (!backdrop_.isNull()) {
        painter.drawPixmap(rect(), backdrop_);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(rect(), dimColor);
        if (hasSelection) {
            painter.save();
            painter.setClipRect(clear);
            painter.drawPixmap(rect(), backdrop_);
            painter.restore();
        }
    } else {
        painter.fillRect(rect(), dimColor);
        if (hasSelection) {
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.fillRect(clear, Qt::transparent);
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!hasSelection) return;

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderColor, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(clear.adjusted(-1, -1, 1, 1));

    const QString text = QString::fromStdString(SelectionDrag::sizeLabel(selection));
    const QFontMetricsF metrics(labelFont);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    const SelectionLabelLayout layout =
        SelectionDrag::labelLayout(selection, textSize.width(), textSize.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 179));
    painter.drawRoundedRect(toQRectF(layout.background), 4, 4);
    painter.setFont(labelFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(QPointF(layout.text.x, layout.text.y), textSize), Qt::AlignLeft | Qt::AlignTop,
                     text);
}

} // namespace tamrix
