#include "editor/AddImageTile.h"

#include "editor/EditorTheme.h"
#include "editor/TintedIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace tamrix {

namespace {

constexpr int plusSize = 15;
constexpr int spacing = 2;

} // namespace

AddImageTile::AddImageTile(QWidget* parent) : QAbstractButton(parent) {
    setText("Add Image");
    setIcon(editorIcon("plus"));
    setFont(EditorTheme::font(EditorTheme::TextStyle::caption2));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AddImageTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(plate, EditorTheme::quaternary());

    const QColor foreground = EditorTheme::secondary();
    const QFontMetrics metrics(font());
    const int contentHeight = plusSize + spacing + metrics.height();
    const int top = (height() - contentHeight) / 2;
    const QRect plus((width() - plusSize) / 2, top, plusSize, plusSize);
    painter.drawPixmap(plus, tintedIcon(icon(), plus.size(), devicePixelRatioF(), foreground));
    painter.setPen(foreground);
    painter.drawText(QRect(0, plus.bottom() + 1 + spacing, width(), metrics.height()), Qt::AlignCenter,
                     text());
}

} // namespace tamrix
