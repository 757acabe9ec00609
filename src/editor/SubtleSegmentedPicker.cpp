#include "editor/SubtleSegmentedPicker.h"

#include "editor/EditorTheme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tamrix {

namespace {

constexpr double trackPadding = 2;
constexpr double segmentSpacing = 2;
constexpr double textPadding = 5;
constexpr double trackRadius = 7;
constexpr double pillRadius = 5;
// Not in the layout: keeps the labels off the pill's edges when the picker is at its natural width.
constexpr int labelMargin = 8;

} // namespace

SubtleSegmentedPicker::SubtleSegmentedPicker(QStringList labels, QWidget* parent)
    : QWidget(parent), labels_(std::move(labels)) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SubtleSegmentedPicker::setSelectedIndex(int index) {
    if (index < 0 || index >= labels_.size()) index = -1;
    if (index == selected_) return;
    selected_ = index;
    update();
}

QFont SubtleSegmentedPicker::segmentFont(bool selected) const {
    QFont font = EditorTheme::font(EditorTheme::TextStyle::subheadline);
    font.setWeight(selected ? QFont::Medium : QFont::Normal);
    return font;
}

QRectF SubtleSegmentedPicker::segmentRect(int index) const {
    const int count = int(labels_.size());
    if (index < 0 || index >= count) return {};
    const double inner = width() - 2 * trackPadding - segmentSpacing * (count - 1);
    const double segmentWidth = std::max(0.0, inner / count);
    return QRectF(trackPadding + index * (segmentWidth + segmentSpacing), trackPadding, segmentWidth,
                  std::max(0.0, height() - 2 * trackPadding));
}

int SubtleSegmentedPicker::segmentAt(QPointF point) const {
    for (int i = 0; i < labels_.size(); ++i)
        if (segmentRect(i).contains(point)) return i;
    return -1;
}

QSize SubtleSegmentedPicker::sizeHint() const {
    const QFontMetrics metrics(segmentFont(true));
    int widest = 0;
    for (const QString& label : labels_)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    const int count = std::max(1, int(labels_.size()));
    const int width =
        count * (widest + 2 * labelMargin) + int(segmentSpacing) * (count - 1) + 2 * int(trackPadding);
    const int height = metrics.height() + int(2 * textPadding + 2 * trackPadding);
    return {width, height};
}

QSize SubtleSegmentedPicker::minimumSizeHint() const {
    return {int(2 * trackPadding) * 2, sizeHint().height()};
}

void SubtleSegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(EditorTheme::quaternary());
    painter.drawRoundedRect(QRectF(rect()), trackRadius, trackRadius);
    for (int i = 0; i < labels_.size(); ++i) {
        const QRectF segment = segmentRect(i);
        const bool selected = i == selected_;
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(EditorTheme::darkGray());
            painter.drawRoundedRect(segment, pillRadius, pillRadius);
        }
        painter.setFont(segmentFont(selected));
        painter.setPen(selected ? QColor(Qt::white) : EditorTheme::secondary());
        painter.drawText(segment, Qt::AlignCenter | Qt::TextSingleLine, labels_[i]);
    }
}

void SubtleSegmentedPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = segmentAt(event->position());
}

void SubtleSegmentedPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const int pressed = std::exchange(pressed_, -1);
    if (pressed >= 0 && segmentAt(event->position()) == pressed) emit segmentClicked(pressed);
}

} // namespace tamrix
