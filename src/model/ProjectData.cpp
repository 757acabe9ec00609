#include "model/ProjectData.h"

#include "model/BuiltInBackgrounds.h"
#include "model/JsonError.h"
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
    const nlohmann::json document = parseJsonDocument(text);
    const JsonReader reader(document, "");
    ProjectData project;
    project.version = reader.required("version").asInt64();
    project.recordingName = reader.required("recordingName").asString();
    project.metadata = readRecordingMetadata(reader.required("metadata"));
    project.editableClickEvents = readJsonArray(reader.required("editableClickEvents"), readClickEvent);
    project.segments = readJsonArray(reader.required("segments"), readTimelineSegment);
    project.backgroundSettings = readBackgroundSettings(reader.required("backgroundSettings"), builtIns);
    if (const auto value = reader.optional("canvasAspectRatio"))
        project.canvasAspectRatio = readCanvasAspectRatio(*value);
    if (const auto value = reader.optional("cursorScale")) project.cursorScale = value->asDouble();
    if (const auto value = reader.optional("webcamPosition"))
        project.webcamPosition = readWebcamPosition(*value);
    if (const auto value = reader.optional("webcamSize")) project.webcamSize = value->asDouble();
    return project;
}

ProjectData decodeProjectJson(std::string_view text) {
    return decodeProjectJson(text, builtInBackgrounds());
}

} // namespace tamrix
