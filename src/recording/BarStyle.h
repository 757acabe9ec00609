#pragma once

#include "model/ThemeColors.h"

#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QPalette>
#include <QWidget>
#include <algorithm>

namespace tamrix {

// The frame the three bars share: a row, centred, spacing 12, padded 20 by 14.
inline QHBoxLayout* makeBarLayout(QWidget* bar) {
    auto* layout = new QHBoxLayout(bar);
    layout->setSpacing(12);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->setAlignment(Qt::AlignVCenter);
    return layout;
}

inline QColor toQColor(const SrgbColor& colour) {
    return QColor::fromRgbF(float(colour.red), float(colour.green), float(colour.blue),
                            float(colour.opacity));
}

// About two points below the application font.
inline QFont captionFont() {
    QFont font;
    font.setPointSizeF(std::max(6.0, font.pointSizeF() - 2));
    return font;
}

// Text at about half strength.
inline QPalette secondaryTextPalette(QPalette palette) {
    QColor text = palette.color(QPalette::WindowText);
    text.setAlphaF(0.55f);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

} // namespace tamrix
