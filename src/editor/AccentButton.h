#pragma once

#include <QString>

class QPushButton;

namespace tamrix {

// A filled button in the accent colour with white text, faded when disabled, taking no focus.
QPushButton* makeAccentButton(const QString& text);

} // namespace tamrix
