#include "model/MetadataFile.h"

#include "model/FileError.h"
#include "model/JsonError.h"
#include "model/ModelJson.h"

namespace tamrix {

std::string encodeMetadataJson(const RecordingMetadata& metadata) {
    return toJson(metadata, "").dump();
}

RecordingMetadata decodeMetadataJson(std::string_view text) {
    const nlohmann::json document = parseJsonDocument(text);
    return readRecordingMetadata(JsonReader(document, ""));
}

std::filesystem::path metadataFileURL(const std::filesystem::path& recordingURL) {
    return recordingURL.parent_path() / "metadata.json";
}

void writeMetadataFile(const RecordingMetadata& metadata, const std::filesystem::path& recordingURL) {
    writeFileReplacing(metadataFileURL(recordingURL), encodeMetadataJson(metadata));
}

} // namespace tamrix
