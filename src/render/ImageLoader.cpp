#include "render/ImageLoader.h"

#include "model/FileError.h"
#include "model/RegularFile.h"

#include <QFile>
#include <libheif/heif.h>
#include <memory>

namespace tamrix {
namespace {

bool isHeif(const QByteArray& bytes) {
    const auto check = heif_check_filetype(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                           static_cast<int>(bytes.size()));
    return check == heif_filetype_yes_supported;
}

std::optional<QImage> decodeHeif(const QByteArray& bytes) {
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                        &heif_context_free);
    if (!context) return std::nullopt;
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(),
                                                   static_cast<size_t>(bytes.size()), nullptr)
            .code != heif_error_Ok)
        return std::nullopt;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(
        rawHandle, &heif_image_handle_release);
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
            .code != heif_error_Ok)
        return std::nullopt;
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, &heif_image_release);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0) return std::nullopt;
    const QImage view(pixels, width, height, stride, QImage::Format_RGBA8888);
    return view.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

std::optional<QImage> loadImage(const QString& filePath) {
    std::string content;
    try {
        // Only a regular file of a sane size: an image name may stand for a FIFO or a device.
        content = RegularFile(QFile::encodeName(filePath).toStdString()).readAll(maxImageFileBytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
    const QByteArray bytes = QByteArray::fromRawData(content.data(), static_cast<qsizetype>(content.size()));
    if (isHeif(bytes)) return decodeHeif(bytes);
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) return std::nullopt;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace tamrix
