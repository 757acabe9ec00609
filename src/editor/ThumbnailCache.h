#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <filesystem>
#include <functional>
#include <optional>

namespace tamrix {

// The pictures of the background tiles, by file. A picture is read and scaled on a worker thread
// ("com.tamrix.thumbnails") the first time a tile asks for it, so that painting never waits for a
// file; the tile shows its placeholder until `thumbnailLoaded` says the picture is there. Only
// pictures that could be read are kept: a file that fails is tried again the next time a tile asks.
// Main thread only, apart from the loader.
class ThumbnailCache : public QObject {
    Q_OBJECT

  public:
    // Reads a file; runs on the worker thread, so it must be safe to call from there.
    using Loader = std::function<std::optional<QImage>(const std::filesystem::path&)>;

    // Reads JPEG, PNG and HEIC files.
    explicit ThumbnailCache(QObject* parent = nullptr);
    explicit ThumbnailCache(Loader loader, QObject* parent = nullptr);
    // Waits for the reads in flight: their results are posted to this object.
    ~ThumbnailCache() override;

    // Replaces how files are read, for reads started from now on.
    void setLoader(Loader loader) { loader_ = std::move(loader); }

    // The picture of the file, or null while it is not read; a file neither read nor being read is
    // queued for reading, scaled to cover `pixelSize`.
    const QImage* thumbnail(const std::filesystem::path& file, QSize pixelSize);

    bool contains(const std::filesystem::path& file) const;
    bool isLoading(const std::filesystem::path& file) const;
    // Every read started so far, in order.
    const QStringList& requested() const { return requested_; }

  signals:
    void thumbnailLoaded(const QString& file);
    void thumbnailFailed(const QString& file);

  private:
    void finish(const QString& key, std::optional<QImage> image);

    Loader loader_;
    QHash<QString, QImage> images_;
    QSet<QString> loading_;
    QStringList requested_;
    QThreadPool pool_;
};

} // namespace tamrix
