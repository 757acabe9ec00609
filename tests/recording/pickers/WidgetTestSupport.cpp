#include "recording/pickers/WidgetTestSupport.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tamrix::testing {

QString saveArtefact(const QImage& image, const QString& name) {
    QDir dir(QStringLiteral(TAMRIX_ARTEFACT_DIR));
    dir.mkpath(QStringLiteral("."));
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

QColor rgb(uint32_t value) {
    return QColor((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

QColor dimmed(const QColor& colour) {
    const double keep = 1.0 - 77.0 / 255.0;
    return QColor(static_cast<int>(std::lround(colour.red() * keep)),
                  static_cast<int>(std::lround(colour.green() * keep)),
                  static_cast<int>(std::lround(colour.blue() * keep)));
}

int colourDistance(const QColor& a, const QColor& b) {
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

} // namespace tamrix::testing
