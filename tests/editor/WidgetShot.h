#pragma once

#include "editor/EditorTheme.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace tamrix::test {

// The editor's dark palette, as the application sets it, so that pictures look as they would there.
inline void useEditorLook() {
    EditorTheme::apply(*static_cast<QApplication*>(QCoreApplication::instance()));
}

// Keeps the picture among the run's artefacts, for a person to look at.
inline void keepImage(const QImage& image, const QString& name) {
    const QString folder = QString(TAMRIX_BINARY_DIR) + "/test-artefacts/editor";
    QDir().mkpath(folder);
    image.save(folder + "/" + name + ".png");
}

inline QImage keepShot(QWidget& widget, const QString& name) {
    QImage shot = widget.grab().toImage();
    keepImage(shot, name);
    return shot;
}

} // namespace tamrix::test
