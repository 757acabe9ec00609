#include "editor/ThumbnailCache.h"

#include "platform/media/ThreadName.h"
#include "render/ImageLoader.h"

#include <QFile>
#include <pthread.h>

namespace tamrix {

namespace {

QString keyOf(const std::filesystem::path& file) {
    return QFile::decodeName(QByteArray::fromStdString(file.string()));
}

std::optional<QImage> readImage(const std::filesystem::path& file) {
    return loadImage(keyOf(file));
}

} // namespace

ThumbnailCache::ThumbnailCache(QObject* parent) : ThumbnailCache(readImage, parent) {}

ThumbnailCache::ThumbnailCache(Loader loader, QObject* parent) : QObject(parent), loader_(std::move(loader)) {
    pool_.setMaxThreadCount(2);
}

ThumbnailCache::~ThumbnailCache() {
    pool_.clear();
    pool_.waitForDone();
}

const QImage* ThumbnailCache::thumbnail(const std::filesystem::path& file, QSize pixelSize) {
    const QString key = keyOf(file);
    if (auto found = images_.constFind(key); found != images_.constEnd()) return &found.value();
    if (loading_.contains(key)) return nullptr;
    loading_.insert(key);
    requested_.append(key);
    pool_.start([this, key, file, pixelSize, loader = loader_] {
        static thread_local const bool named = [] {
            return pthread_setname_np(pthread_self(),
                                      media::threadNameFor("com.tamrix.thumbnails").c_str()) == 0;
        }();
        (void)named;
        std::optional<QImage> image;
        try {
            image = loader(file);
        } catch (...) {
            image.reset();
        }
        if (image && !image->isNull() && pixelSize.isValid() && image->width() > pixelSize.width() &&
            image->height() > pixelSize.height())
            image = image->scaled(pixelSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // The destructor waits for this task, so the object is still there to post to.
        QMetaObject::invokeMethod(
            this, [this, key, image = std::move(image)]() mutable { finish(key, std::move(image)); },
            Qt::QueuedConnection);
    });
    return nullptr;
}

bool ThumbnailCache::contains(const std::filesystem::path& file) const {
    return images_.contains(keyOf(file));
}

bool ThumbnailCache::isLoading(const std::filesystem::path& file) const {
    return loading_.contains(keyOf(file));
}

void ThumbnailCache::finish(const QString& key, std::optional<QImage> image) {
    loading_.remove(key);
    if (!image || image->isNull()) {
        emit thumbnailFailed(key);
        return;
    }
    images_.insert(key, std::move(*image));
    emit thumbnailLoaded(key);
}

} // namespace tamrix
