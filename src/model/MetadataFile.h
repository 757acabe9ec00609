#pragma once

#include "model/RecordingMetadata.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tamrix {

// "metadata.json" beside the screen movie: compact JSON with the keys in field order.
std::string encodeMetadataJson(const RecordingMetadata& metadata);
// Throws JsonDecodeError. The system itself never reads the file back.
RecordingMetadata decodeMetadataJson(std::string_view text);

// The movie's folder + "metadata.json".
std::filesystem::path metadataFileURL(const std::filesystem::path& recordingURL);
// Encodes and writes the file, replacing an existing one. Throws JsonEncodeError or FileError.
void writeMetadataFile(const RecordingMetadata& metadata, const std::filesystem::path& recordingURL);

} // namespace tamrix
