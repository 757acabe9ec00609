#include "editor/FileDialogImagePanel.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMimeDatabase>

namespace tamrix {

std::optional<std::filesystem::path> FileDialogImagePanel::chooseBackgroundImage() {
    QFileDialog dialog(parent_, "Add Image", QDir::homePath());
    dialog.setFileMode(QFileDialog::ExistingFile);
    // One filter for the three types, so that the user need not switch between them.
    QStringList patterns;
    const QMimeDatabase types;
    for (const char* name : {"image/jpeg", "image/png", "image/heic"})
        patterns += types.mimeTypeForName(QString::fromLatin1(name)).globPatterns();
    if (!patterns.contains("*.heic")) patterns += "*.heic";
    patterns.removeDuplicates();
    dialog.setNameFilter(QString("Images (%1)").arg(patterns.join(' ')));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(QFile::encodeName(dialog.selectedFiles().first()).toStdString());
}

} // namespace tamrix
