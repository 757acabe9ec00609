#pragma once

#include <QIcon>
#include <QStringList>
#include <optional>
#include <string>

namespace tamrix {

// Finds a program's icon through its .desktop file: "<id>.desktop", then the lower-case name, then a
// file whose StartupWMClass is the id. Reads files only, so it may run on any thread.
class AppIconLookup {
  public:
    // The folders holding .desktop files, searched in order.
    explicit AppIconLookup(QStringList applicationFolders);
    // The user's and the system's application folders.
    static AppIconLookup system();

    // The Icon= value: a theme icon name or an absolute file path.
    std::optional<std::string> iconName(const std::string& applicationIdentifier) const;

    // The theme's icon or the file's picture; a null icon when neither exists. GUI thread only.
    static QIcon iconFromName(const std::string& name);

  private:
    std::optional<std::string> iconOfDesktopFile(const QString& path) const;

    QStringList folders_;
};

} // namespace tamrix
