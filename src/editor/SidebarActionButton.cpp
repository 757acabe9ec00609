#include "editor/SidebarActionButton.h"

#include "editor/EditorTheme.h"
#include "editor/TintedIcon.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace tamrix {

namespace {

constexpr int verticalPadding = 6;
constexpr int horizontalPadding = 10;
constexpr int iconSpacing = 4;
constexpr int glyphSize = 13;

} // namespace

SidebarActionButton::SidebarActionButton(const QString& title, std::string_view symbolName, bool destructive,
                                         QWidget* parent)
    : QAbstractButton(parent), destructive_(destructive) {
    setText(title);
    setIcon(editorIcon(symbolName));
    setFont(EditorTheme::font(EditorTheme::TextStyle::subheadline));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SidebarActionButton::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text()) + 2 * horizontalPadding;
    if (!icon().isNull()) width += glyphSize + iconSpacing;
    const int height = std::max(metrics.height(), glyphSize) + 2 * verticalPadding;
    return {width, height};
}

QSize SidebarActionButton::minimumSizeHint() const {
    return sizeHint();
}

void SidebarActionButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QAbstractButton::changeEvent(event);
}

void SidebarActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(drawnOpacity());

    const QColor danger = EditorTheme::danger();
    QColor fill = destructive_ ? danger : QColor(Qt::white);
    fill.setAlphaF(destructive_ ? 0.08f : 0.05f);
    QColor stroke = destructive_ ? danger : QColor(Qt::white);
    stroke.setAlphaF(destructive_ ? 0.15f : 0.08f);
    const QColor foreground = destructive_ ? danger : EditorTheme::secondary();

    // The stroke lies inside the edge.
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(plate, 6, 6);
    painter.fillPath(path, fill);
    painter.setPen(QPen(stroke, 1));
    painter.drawPath(path);

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const bool hasIcon = !icon().isNull();
    const int contentWidth = textWidth + (hasIcon ? glyphSize + iconSpacing : 0);
    int x = (width() - contentWidth) / 2;
    if (hasIcon) {
        const QRect iconRect(x, (height() - glyphSize) / 2, glyphSize, glyphSize);
        painter.drawPixmap(iconRect, tintedIcon(icon(), iconRect.size(), devicePixelRatioF(), foreground));
        x += glyphSize + iconSpacing;
    }
    painter.setPen(foreground);
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace tamrix
