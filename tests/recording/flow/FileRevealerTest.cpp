#include "recording/FileRevealer.h"

#include "EventLoopWait.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <gtest/gtest.h>

// Run on a private session bus (dbus-run-session): a file manager of our own and a stand-in for the
// desktop's URL opener.
namespace tamrix::test {

class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public:
    QStringList shown;

  public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown += uris; }
};

class UrlOpener : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> opened;

  public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

namespace {

TEST(FileRevealerTest, ShowsTheFileInTheFileManagerElseOpensItsFolder) {
    UrlOpener opener;
    QDesktopServices::setUrlHandler("file", &opener, "open");
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());

    revealInFileManager("/tmp/exports/my clip.mp4"); // nobody answers on the bus
    ASSERT_TRUE(waitFor([&] { return !opener.opened.isEmpty(); }));
    EXPECT_EQ(opener.opened.front(), QUrl::fromLocalFile("/tmp/exports"));

    FakeFileManager manager;
    ASSERT_TRUE(
        bus.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService("org.freedesktop.FileManager1"));
    opener.opened.clear();
    revealInFileManager("/tmp/exports/my clip.mp4");
    ASSERT_TRUE(waitFor([&] { return !manager.shown.isEmpty(); }));
    EXPECT_EQ(manager.shown, QStringList{"file:///tmp/exports/my%20clip.mp4"});
    drainEvents();
    EXPECT_TRUE(opener.opened.isEmpty());
    QDesktopServices::unsetUrlHandler("file");
}

} // namespace
} // namespace tamrix::test

#include "FileRevealerTest.moc"
