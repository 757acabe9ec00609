#include "model/ProjectData.h"

#include "model/BuiltInBackgrounds.h"
#include "model/JsonError.h"
#include "model/JsonStreamParser.h"
#include "model/ModelJson.h"

namespace tamrix {

std::string encodeProjectJson(const ProjectData& project) {
    const OrderedJson fields = {
        {"version", project.version},
        {"recordingName", project.recordingName},
        {"metadata", toJson(project.metadata, "metadata")},
        {"editableClickEvents", toJsonArray(project.editableClickEvents, "editableClickEvents")},
        {"segments", toJsonArray(project.segments, "segments")},
        {"backgroundSettings", toJson(project.backgroundSettings, "backgroundSettings")},
        {"canvasAspectRatio", std::string(rawValue(project.canvasAspectRatio))},
        {"cursorScale", finiteNumber(project.cursorScale, "cursorScale")},
        {"webcamPosition", std::string(rawValue(project.webcamPosition))},
        {"webcamSize", finiteNumber(project.webcamSize, "webcamSize")},
    };
    // The plain json type keeps object keys sorted, at every level.
    const nlohmann::json sorted = fields;
    try {
        return sorted.dump(2);
    } catch (const nlohmann::json::type_error&) {
        throw JsonEncodeError("Cannot write text that is not valid UTF-8");
    }
}

ProjectData decodeProjectJson(std::string_view text, const std::vector<BackgroundImageSource>& builtIns) {
    return decodingOnly([&] {
        // The long arrays are read as they are parsed; the document keeps them empty.
        std::vector<CursorPosition> cursorPositions;
        std::vector<ClickEvent> recordedClicks, editableClicks;
        std::vector<TimelineSegment> segments;
        JsonStreamParser parser;
        parser.streamArray({"metadata", "cursorPositions"}, cursorPositions, readCursorPosition);
        parser.streamArray({"metadata", "clickEvents"}, recordedClicks, readClickEvent);
        parser.streamArray({"editableClickEvents"}, editableClicks, readClickEvent);
        parser.streamArray({"segments"}, segments, readTimelineSegment);
        const nlohmann::json document = parser.parse(text);

        const JsonReader reader(document, "");
        ProjectData project;
        project.version = reader.required("version").asInt64();
        project.recordingName = reader.required("recordingName").asString();
        project.metadata = readRecordingMetadata(reader.required("metadata"));
        project.metadata.cursorPositions = std::move(cursorPositions);
        project.metadata.clickEvents = std::move(recordedClicks);
        reader.required("editableClickEvents").elements();
        project.editableClickEvents = std::move(editableClicks);
        reader.required("segments").elements();
        project.segments = std::move(segments);
        project.backgroundSettings = readBackgroundSettings(reader.required("backgroundSettings"), builtIns);
        if (const auto value = reader.optional("canvasAspectRatio"))
            project.canvasAspectRatio = readCanvasAspectRatio(*value);
        if (const auto value = reader.optional("cursorScale")) project.cursorScale = value->asDouble();
        if (const auto value = reader.optional("webcamPosition"))
            project.webcamPosition = readWebcamPosition(*value);
        if (const auto value = reader.optional("webcamSize")) project.webcamSize = value->asDouble();
        return project;
    });
}

ProjectData decodeProjectJson(std::string_view text) {
    return decodeProjectJson(text, builtInBackgrounds());
}

} // namespace tamrix
