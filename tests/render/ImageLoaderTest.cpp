#include "render/ImageLoader.h"

#include "model/RegularFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <memory>
#include <sys/stat.h>

namespace tamrix {
namespace {

// Left half orange, right half blue: survives lossy coding as two clearly different colours.
QImage twoColours(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(240, 140, 20) : qRgb(20, 60, 230));
    return image;
}

void expectTwoColours(const std::optional<QImage>& image, int width, int height, int tolerance) {
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(width, height));
    EXPECT_EQ(image->format(), QImage::Format_ARGB32_Premultiplied);
    const QRgb left = image->pixel(width / 4, height / 2);
    const QRgb right = image->pixel(3 * width / 4, height / 2);
    EXPECT_NEAR(qRed(left), 240, tolerance);
    EXPECT_NEAR(qGreen(left), 140, tolerance);
    EXPECT_NEAR(qBlue(right), 230, tolerance);
    EXPECT_NEAR(qRed(right), 20, tolerance);
}

bool writeHeic(const QImage& source, const QString& path) {
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                        &heif_context_free);
    heif_encoder* rawEncoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder).code !=
        heif_error_Ok)
        return false;
    std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(rawEncoder, &heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder.get(), 90);
    heif_image* rawImage = nullptr;
    heif_image_create(source.width(), source.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &rawImage);
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, &heif_image_release);
    heif_image_add_plane(image.get(), heif_channel_interleaved, source.width(), source.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            uint8_t* out = plane + y * stride + x * 3;
            out[0] = static_cast<uint8_t>(qRed(pixel));
            out[1] = static_cast<uint8_t>(qGreen(pixel));
            out[2] = static_cast<uint8_t>(qBlue(pixel));
        }
    if (heif_context_encode_image(context.get(), image.get(), encoder.get(), nullptr, nullptr).code !=
        heif_error_Ok)
        return false;
    return heif_context_write_to_file(context.get(), path.toLocal8Bit().constData()).code == heif_error_Ok;
}

class ImageLoaderTest : public ::testing::Test {
  protected:
    QString path(const char* name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(ImageLoaderTest, DecodesPngAndJpegByContent) {
    const QImage source = twoColours(64, 40);
    ASSERT_TRUE(source.save(path("image.png"), "PNG"));
    ASSERT_TRUE(source.save(path("photo.jpeg"), "JPEG", 95));
    ASSERT_TRUE(source.save(path("misnamed.heic"), "PNG"));
    expectTwoColours(loadImage(path("image.png")), 64, 40, 0);
    expectTwoColours(loadImage(path("photo.jpeg")), 64, 40, 12);
    expectTwoColours(loadImage(path("misnamed.heic")), 64, 40, 0);
}

TEST_F(ImageLoaderTest, DecodesHeic) {
    const QImage source = twoColours(64, 64);
    if (!writeHeic(source, path("photo.heic"))) GTEST_SKIP() << "libheif has no HEVC encoder here";
    expectTwoColours(loadImage(path("photo.heic")), 64, 64, 16);
}

TEST_F(ImageLoaderTest, GivesNothingForMissingOrUndecodableFiles) {
    EXPECT_FALSE(loadImage(path("absent.png")));
    QFile garbage(path("garbage.jpeg"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("\xFF\xD8\xFF not really a JPEG");
    garbage.close();
    EXPECT_FALSE(loadImage(path("garbage.jpeg")));
    EXPECT_FALSE(loadImage(dir_.path()));
}

TEST_F(ImageLoaderTest, GivesNothingForSpecialOrHugeFilesWithoutReadingThem) {
    // Each of these would block or fill memory if it were read like an image file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.png")).constData(), 0600), 0);
    EXPECT_FALSE(loadImage(path("fifo.png")));
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.jpeg")));
    EXPECT_FALSE(loadImage(path("zero.jpeg")));
    QFile huge(path("huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(static_cast<qint64>(maxImageFileBytes) + 1)); // sparse: no room on disk
    huge.close();
    EXPECT_FALSE(loadImage(path("huge.png")));
}

} // namespace
} // namespace tamrix
