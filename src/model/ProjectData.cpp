#include "model/ProjectData.h"

#include "model/BuiltInBackgrounds.h"
#include "model/JsonError.h"
#include "model/ModelJson.h"

namespace tamrix {

namespace {

template <typename T> OrderedJson arrayJson(const std::vector<T>& values, const std::string& path) {
    OrderedJson array = OrderedJson::array();
    for (std::size_t i = 0; i < values.size(); ++i)
        array.push_back(toJson(values[i], path + "[" + std::to_string(i) + "]"));
    return array;
}

template <typename Read> auto readArray(const JsonReader& reader, Read read) {
    std::vector<decltype(read(reader))> values;
    for (const JsonReader& element : reader.elements())
        values.push_back(read(element));
    return values;
}

} // namespace

std::string encodeProjectJson(const ProjectData& project) {
    const OrderedJson fields = {
        {"version", project.version},
        {"recordingName", project.recordingName},
        {"metadata", toJson(project.metadata, "metadata")},
        {"editableClickEvents", arrayJson(project.editableClickEvents, "editableClickEvents")},
        {"segments", arrayJson(project.segments, "segments")},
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
    project.editableClickEvents = readArray(reader.required("editableClickEvents"), readClickEvent);
    project.segments = readArray(reader.required("segments"), readTimelineSegment);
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
