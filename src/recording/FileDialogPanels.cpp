#include "recording/FileDialogPanels.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace tamrix {

namespace {

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

std::optional<std::filesystem::path> FileDialogPanels::chooseProjectToOpen() {
    QFileDialog dialog(parent_, "Open Project", QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setNameFilter(
        QString("Tamrix project (*%1)")
            .arg(QString::fromUtf8(projectPackageExtension.data(), projectPackageExtension.size())));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return toPath(dialog.selectedFiles().first());
}

std::optional<std::filesystem::path> FileDialogPanels::chooseSaveLocation(const std::string& proposedName) {
    QFileDialog dialog(parent_, "Save Project", QDir::homePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QString::fromStdString(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QString chosen = dialog.selectedFiles().first();
    const QString extension =
        QString::fromUtf8(projectPackageExtension.data(), projectPackageExtension.size());
    if (!chosen.endsWith(extension)) chosen += extension;
    return toPath(chosen);
}

std::optional<std::filesystem::path> FileDialogPanels::chooseExportLocation(ExportFormat format,
                                                                            const std::string& proposedName) {
    QFileDialog dialog(parent_, "Export", QDir::homePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setMimeTypeFilters({format == ExportFormat::gif ? "image/gif" : "video/mp4"});
    const QString extension = QString::fromUtf8(fileExtension(format).data(), fileExtension(format).size());
    dialog.setDefaultSuffix(extension);
    dialog.selectFile(QString::fromStdString(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    QString chosen = dialog.selectedFiles().first();
    // Only the one type: another extension gets this one added.
    if (!chosen.endsWith("." + extension, Qt::CaseInsensitive)) chosen += "." + extension;
    return toPath(chosen);
}

} // namespace tamrix
