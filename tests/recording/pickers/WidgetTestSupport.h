#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>

namespace tamrix::testing {

// Whether the tests run with an X server (and so a QApplication).
bool haveDisplay();

// Keeps a screenshot in the build tree and returns its path.
QString saveArtefact(const QImage& image, const QString& name);

QColor rgb(uint32_t rgb);
// The colour seen through the overlay's 0.3 black.
QColor dimmed(const QColor& colour);
// Largest difference of one channel.
int colourDistance(const QColor& a, const QColor& b);

} // namespace tamrix::testing

#define TAMRIX_NEED_DISPLAY_OR_SKIP()                                                                        \
    do {                                                                                                     \
        if (!::tamrix::testing::haveDisplay()) GTEST_SKIP() << "No X display ($DISPLAY unset)";              \
    } while (0)
