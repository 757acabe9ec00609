// Renders the built-in backgrounds: full-size "<name>.jpeg" files and "Thumbnails/<name>.jpg".
// Run by hand from the source root after a build; the output is committed:
//
//   build/dev/tools/background-generator/background-generator resources/Backgrounds
//
// Further arguments render only the named backgrounds, for working on one design.
// Every design uses fixed seeds, so a run reproduces the committed files.

#include "Designs.h"
#include "Noise.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QStringList>
#include <cstdio>

using namespace tamrix::bggen;

namespace {

constexpr int fullWidth = 2560, fullHeight = 1600, thumbnailFactor = 8;
// Keeps the whole set near 7 MB in the app's resources.
constexpr qsizetype maxFullBytes = 280 * 1024;
constexpr int thumbnailQuality = 88;

QByteArray encodeJpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    if (!writer.write(image)) {
        std::fprintf(stderr, "JPEG encoding failed: %s\n", qPrintable(writer.errorString()));
        return {};
    }
    return bytes;
}

// The highest quality whose file stays within the budget.
QByteArray encodeWithinBudget(const QImage& image, int& quality) {
    for (quality = 95; quality > 50; --quality) {
        QByteArray bytes = encodeJpeg(image, quality);
        if (bytes.isEmpty() || bytes.size() <= maxFullBytes) return bytes;
    }
    return encodeJpeg(image, quality);
}

// A seed from the name itself, stable across Qt versions (qHash is not).
std::uint32_t seedOf(const char* name) {
    std::uint32_t seed = 0;
    for (const char* p = name; *p; ++p)
        seed = hash32(seed ^ static_cast<unsigned char>(*p));
    return seed;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: background-generator <output folder> [base name...]\n");
        return 2;
    }
    const QDir out(args.takeFirst());
    if (!out.mkpath("Thumbnails")) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.filePath("Thumbnails")));
        return 1;
    }

    for (const Design& design : builtInDesigns()) {
        const QString name = QString::fromUtf8(design.baseName);
        if (!args.isEmpty() && !args.contains(name)) continue;

        Canvas canvas(fullWidth, fullHeight);
        design.paint(canvas);
        const std::uint32_t ditherSeed = seedOf(design.baseName);

        int quality = 0;
        const QByteArray full = encodeWithinBudget(canvas.toImage(ditherSeed), quality);
        const QByteArray thumbnail =
            encodeJpeg(canvas.downscaled(thumbnailFactor).toImage(ditherSeed), thumbnailQuality);
        if (!writeFile(out.filePath(name + ".jpeg"), full) ||
            !writeFile(out.filePath("Thumbnails/" + name + ".jpg"), thumbnail))
            return 1;
        std::printf("%-26s quality %d, %lld KB, thumbnail %lld KB\n", design.baseName, quality,
                    static_cast<long long>(full.size() / 1024),
                    static_cast<long long>(thumbnail.size() / 1024));
    }
    return 0;
}
