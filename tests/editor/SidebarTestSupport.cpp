#include "SidebarTestSupport.h"

#include "editor/EditorTheme.h"
#include "model/BuiltInBackgrounds.h"
#include "model/Uuid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <cstdlib>

namespace tamrix::test {

QString saveSidebarArtefact(const QImage& image, const QString& name) {
    QDir dir(QStringLiteral(TAMRIX_BINARY_DIR "/artefacts/editor"));
    dir.mkpath(QStringLiteral("."));
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

int colourDistance(const QColor& a, const QColor& b) {
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

ScopedEditorTheme::ScopedEditorTheme()
    : styleName_(QApplication::style()->name()), palette_(QApplication::palette()) {
    EditorTheme::apply(*qApp);
}

ScopedEditorTheme::~ScopedEditorTheme() {
    QApplication::setStyle(QStyleFactory::create(styleName_));
    QApplication::setPalette(palette_);
}

namespace {

QString qt(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

void writeGradient(const std::filesystem::path& file, QSize size, int index) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv((index * 47) % 360, 160, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 47 + 120) % 360, 200, 90));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    image.save(qt(file), "JPEG", 90);
}

} // namespace

void writeImage(const std::filesystem::path& file, QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(qt(file));
}

GeneratedBackgrounds::GeneratedBackgrounds(int count)
    : folder_(std::filesystem::temp_directory_path() / ("tamrix-backgrounds-" + Uuid::random().toString())) {
    std::filesystem::create_directories(folder_ / "Thumbnails");
    for (int i = 0; i < count && i < int(builtInBackgroundBaseNames.size()); ++i) {
        const std::string base(builtInBackgroundBaseNames[std::size_t(i)]);
        writeGradient(folder_ / (base + ".jpeg"), {640, 400}, i);
        writeGradient(folder_ / "Thumbnails" / (base + ".jpg"), {320, 200}, i);
    }
    setBackgroundResourceFolderForTesting(folder_);
}

GeneratedBackgrounds::~GeneratedBackgrounds() {
    setBackgroundResourceFolderForTesting({});
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

} // namespace tamrix::test
