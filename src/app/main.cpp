#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamrix");
    QApplication::setDesktopFileName("com.tamrix.app");

    QWidget window;
    window.setWindowTitle("Tamrix");
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel("The recorder is not built yet.");
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    window.resize(340, 120);
    window.show();
    return app.exec();
}
