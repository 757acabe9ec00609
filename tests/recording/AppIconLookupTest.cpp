#include "recording/AppIconLookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(AppIconLookupTest, FindsTheDesktopFileByIdLowerCaseIdOrWindowClass) {
    QTemporaryDir user;
    QTemporaryDir system;
    ASSERT_TRUE(user.isValid() && system.isValid());
    writeFile(
        user.filePath("org.example.Mail.desktop"),
        "[Desktop Entry]\nName=Mail\nIcon[de]=post\nIcon=mail-client\n[Desktop Action New]\nIcon=other\n");
    writeFile(system.filePath("org.example.Mail.desktop"), "[Desktop Entry]\nIcon=shadowed\n");
    writeFile(system.filePath("firefox.desktop"), "[Desktop Entry]\nIcon=/opt/firefox/icon.png\n");
    writeFile(system.filePath("kde/terminal-emulator.desktop"),
              "[Desktop Entry]\nIcon=utilities-terminal\nStartupWMClass=XTerm\n");
    writeFile(system.filePath("noicon.desktop"), "[Desktop Entry]\nName=No icon\n");
    writeFile(system.filePath("actiononly.desktop"), "[Desktop Action Go]\nIcon=misplaced\n");

    AppIconLookup lookup({user.path(), system.path()});
    struct Case {
        std::string id;
        std::optional<std::string> icon;
    };
    const std::vector<Case> cases = {
        {"org.example.Mail", "mail-client"}, // the user's file comes first; other groups and locales ignored
        {"Firefox", "/opt/firefox/icon.png"}, {"XTerm", "utilities-terminal"}, {"noicon", std::nullopt},
        {"actiononly", std::nullopt},         {"org.unknown", std::nullopt},   {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookup.iconName(c.id), c.icon) << c.id;
}

} // namespace
} // namespace tamrix
