#include "editor/ThumbnailCache.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <semaphore>
#include <thread>

namespace tamrix {
namespace {

TEST(ThumbnailCacheTest, KeepsWhatWasReadAndRetriesWhatFailed) {
    std::atomic<int> reads = 0;
    std::atomic<bool> fail = true;
    ThumbnailCache cache([&](const std::filesystem::path&) -> std::optional<QImage> {
        ++reads;
        if (fail) return std::nullopt;
        QImage image(800, 500, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    });
    QSignalSpy loaded(&cache, &ThumbnailCache::thumbnailLoaded);
    QSignalSpy failed(&cache, &ThumbnailCache::thumbnailFailed);
    const std::filesystem::path file = "/backgrounds/a.jpg";

    EXPECT_EQ(cache.thumbnail(file, {160, 100}), nullptr);
    EXPECT_TRUE(cache.isLoading(file));
    EXPECT_EQ(cache.thumbnail(file, {160, 100}), nullptr) << "no second read while one is under way";
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(cache.contains(file));
    EXPECT_FALSE(cache.isLoading(file));

    fail = false;
    EXPECT_EQ(cache.thumbnail(file, {160, 100}), nullptr) << "a failure is tried again";
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(loaded.takeFirst().at(0).toString().toStdString(), file.string());
    const QImage* image = cache.thumbnail(file, {160, 100});
    ASSERT_NE(image, nullptr);
    // Scaled down to cover the tile, keeping its shape.
    EXPECT_EQ(image->size(), QSize(160, 100));
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(cache.requested().size(), 2);
}

TEST(ThumbnailCacheTest, ReadsOffTheCallingThreadAndSurvivesAnException) {
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<bool> onMain = false;
    ThumbnailCache cache([&](const std::filesystem::path& file) -> std::optional<QImage> {
        onMain = std::this_thread::get_id() == main;
        if (file == "/throws.png") throw std::runtime_error("broken decoder");
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    });
    QSignalSpy failed(&cache, &ThumbnailCache::thumbnailFailed);
    QSignalSpy loaded(&cache, &ThumbnailCache::thumbnailLoaded);
    cache.thumbnail("/throws.png", {20, 20});
    ASSERT_TRUE(failed.wait(10000));
    cache.thumbnail("/small.png", {20, 20});
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_FALSE(onMain);
    // Never scaled up.
    EXPECT_EQ(cache.thumbnail("/small.png", {20, 20})->size(), QSize(10, 10));
}

TEST(ThumbnailCacheTest, GoingAwayWhileAReadRunsWaitsForIt) {
    std::binary_semaphore started(0);
    std::binary_semaphore release(0);
    std::atomic<bool> finished = false;
    auto cache = std::make_unique<ThumbnailCache>([&](const std::filesystem::path&) -> std::optional<QImage> {
        started.release();
        release.acquire();
        finished = true;
        return QImage(4, 4, QImage::Format_RGB32);
    });
    cache->thumbnail("/slow.png", {4, 4});
    started.acquire();
    std::thread releaser([&] { release.release(); });
    cache.reset(); // its result is posted to a cache that is gone: dropped, not delivered
    releaser.join();
    EXPECT_TRUE(finished);
    QCoreApplication::processEvents();
}

} // namespace
} // namespace tamrix
