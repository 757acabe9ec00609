// A stand-in for the desktop's file manager on the session bus: prints "ready" once it owns the name,
// then every URI it is asked to show, one a line.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <iostream>

class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

  public slots:
    void ShowItems(const QStringList& uris, const QString&) {
        for (const QString& uri : uris)
            std::cout << uri.toStdString() << std::endl;
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    FakeFileManager manager;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.FileManager1")) {
        std::cerr << "cannot take org.freedesktop.FileManager1 on the session bus" << std::endl;
        return 1;
    }
    std::cout << "ready" << std::endl;
    return QCoreApplication::exec();
}

#include "FakeFileManager.moc"
