#include "model/MetadataFile.h"

#include "model/FileError.h"
#include "model/JsonError.h"
#include "model/JsonStreamParser.h"
#include "model/ModelJson.h"

namespace tamrix {

std::string encodeMetadataJson(const RecordingMetadata& metadata) {
    return toJson(metadata, "").dump();
}

RecordingMetadata decodeMetadataJson(std::string_view text) {
    return decodingOnly([&] {
        std::vector<CursorPosition> cursorPositions;
        std::vector<ClickEvent> clicks;
        JsonStreamParser parser;
        parser.streamArray({"cursorPositions"}, cursorPositions, readCursorPosition);
        parser.streamArray({"clickEvents"}, clicks, readClickEvent);
        const nlohmann::json document = parser.parse(text);
        RecordingMetadata metadata = readRecordingMetadata(JsonReader(document, ""));
        metadata.cursorPositions = std::move(cursorPositions);
        metadata.clickEvents = std::move(clicks);
        return metadata;
    });
}

std::filesystem::path metadataFileURL(const std::filesystem::path& recordingURL) {
    return recordingURL.parent_path() / "metadata.json";
}

void writeMetadataFile(const RecordingMetadata& metadata, const std::filesystem::path& recordingURL) {
    writeFileReplacing(metadataFileURL(recordingURL), encodeMetadataJson(metadata));
}

} // namespace tamrix
