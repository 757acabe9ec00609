#include "editor/AccentButton.h"

#include "editor/EditorTheme.h"

#include <QPushButton>

namespace tamrix {

namespace {

QString rgba(const QColor& color) {
    return QString("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 2);
}

} // namespace

QPushButton* makeAccentButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setFocusPolicy(Qt::NoFocus);
    const QColor accent = EditorTheme::accent();
    QColor faded = accent;
    faded.setAlphaF(0.35f);
    button->setStyleSheet(
        QString("QPushButton { background: %1; color: white; border: none; border-radius: 5px;"
                " padding: 4px 12px; }"
                "QPushButton:pressed { background: %2; }"
                "QPushButton:disabled { background: %3; color: rgba(255, 255, 255, 0.45); }")
            .arg(rgba(accent), rgba(accent.darker(120)), rgba(faded)));
    return button;
}

} // namespace tamrix
