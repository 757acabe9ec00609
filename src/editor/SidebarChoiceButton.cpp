#include "editor/SidebarChoiceButton.h"

#include "editor/EditorTheme.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tamrix {

SidebarChoiceButton::SidebarChoiceButton(GlyphPainter glyph, QSizeF glyphSize, const QString& caption,
                                         int verticalPadding, int spacing, QWidget* parent)
    : QAbstractButton(parent), glyph_(std::move(glyph)), glyphSize_(glyphSize),
      verticalPadding_(verticalPadding), spacing_(spacing) {
    setText(caption);
    setFont(EditorTheme::font(EditorTheme::TextStyle::caption2));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarChoiceButton::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

QSize SidebarChoiceButton::sizeHint() const {
    double height = glyphSize_.height() + 2 * verticalPadding_;
    double width = glyphSize_.width();
    if (!text().isEmpty()) {
        const QFontMetrics metrics(font());
        height += spacing_ + metrics.height();
        width = std::max(width, double(metrics.horizontalAdvance(text())));
    }
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QSize SidebarChoiceButton::minimumSizeHint() const {
    return sizeHint();
}

void SidebarChoiceButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(plate, EditorTheme::darkGray());
    }
    const QColor foreground = selected_ ? QColor(Qt::white) : EditorTheme::secondary();
    const QFontMetrics metrics(font());
    const double contentHeight = glyphSize_.height() + (text().isEmpty() ? 0.0 : spacing_ + metrics.height());
    const double top = (height() - contentHeight) / 2;
    const QRectF glyphArea((width() - glyphSize_.width()) / 2, top, glyphSize_.width(), glyphSize_.height());
    if (glyph_) glyph_(painter, glyphArea, foreground);
    if (!text().isEmpty()) {
        painter.setPen(foreground);
        const QRectF textArea(0, glyphArea.bottom() + spacing_, width(), metrics.height());
        painter.drawText(textArea, Qt::AlignCenter, text());
    }
}

} // namespace tamrix
