#include "recording/AppIconLookup.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace tamrix {
namespace {

// The value of a key in the [Desktop Entry] group; localised variants ("Icon[de]") are other keys.
std::optional<QString> desktopEntryValue(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    QTextStream in(&file);
    bool inEntry = false;
    const QString prefix = key + '=';
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(prefix)) return line.mid(prefix.size()).trimmed();
    }
    return std::nullopt;
}

} // namespace

AppIconLookup::AppIconLookup(QStringList applicationFolders) : folders_(std::move(applicationFolders)) {}

AppIconLookup AppIconLookup::system() {
    return AppIconLookup(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));
}

std::optional<std::string> AppIconLookup::iconOfDesktopFile(const QString& path) const {
    std::optional<QString> icon = desktopEntryValue(path, QStringLiteral("Icon"));
    if (!icon || icon->isEmpty()) return std::nullopt;
    return icon->toStdString();
}

std::optional<std::string> AppIconLookup::iconName(const std::string& applicationIdentifier) const {
    if (applicationIdentifier.empty()) return std::nullopt;
    const QString id = QString::fromStdString(applicationIdentifier);
    for (const QString& name : {id, id.toLower()}) {
        for (const QString& folder : folders_) {
            const QString path = QDir(folder).filePath(name + ".desktop");
            if (QFileInfo::exists(path)) return iconOfDesktopFile(path);
        }
    }
    for (const QString& folder : folders_) {
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (desktopEntryValue(path, QStringLiteral("StartupWMClass")) == id)
                return iconOfDesktopFile(path);
        }
    }
    return std::nullopt;
}

QIcon AppIconLookup::iconFromName(const std::string& name) {
    const QString value = QString::fromStdString(name);
    if (QDir::isAbsolutePath(value)) {
        QIcon icon(value);
        return icon.availableSizes().isEmpty() && icon.pixmap(32, 32).isNull() ? QIcon() : icon;
    }
    return QIcon::fromTheme(value);
}

} // namespace tamrix
