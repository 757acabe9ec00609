#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace tamrix {

// Decodes a JPEG, PNG or HEIC file (told apart by their content, not their name) into a
// premultiplied ARGB32 image; nothing when the file can't be read or decoded.
std::optional<QImage> loadImage(const QString& filePath);

} // namespace tamrix
