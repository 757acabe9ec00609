#include "model/ModelJson.h"

#include "model/JsonError.h"

#include <cmath>

namespace tamrix {

namespace {

std::string member(const std::string& path, const char* key) {
    return path.empty() ? key : path + "." + key;
}

bool lenientBool(const JsonReader& reader, const char* key) {
    const std::optional<JsonReader> value = reader.optional(key);
    return value && value->isBool() ? value->asBool() : false;
}

double lenientNumber(const JsonReader& reader, const char* key, double fallback) {
    const std::optional<JsonReader> value = reader.optional(key);
    return value && value->isNumber() ? value->asDouble() : fallback;
}

Uuid lenientUuid(const JsonReader& reader, const char* key) {
    const std::optional<JsonReader> value = reader.optional(key);
    if (value && value->value().is_string())
        if (const std::optional<Uuid> uuid = Uuid::fromString(value->value().get_ref<const std::string&>()))
            return *uuid;
    return Uuid::random();
}

// A stored custom image names a file inside the package; anything that could lead out of it
// (a folder part, "..") is refused.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

double finiteNumber(double value, const std::string& path) {
    if (!std::isfinite(value))
        throw JsonEncodeError("Cannot write a number that is not finite (at " + path + ")");
    return value;
}

OrderedJson toJson(const CodableRect& rect, const std::string& path) {
    return {{"x", finiteNumber(rect.x, member(path, "x"))},
            {"y", finiteNumber(rect.y, member(path, "y"))},
            {"width", finiteNumber(rect.width, member(path, "width"))},
            {"height", finiteNumber(rect.height, member(path, "height"))}};
}

OrderedJson toJson(const CursorPosition& position, const std::string& path) {
    return {{"x", finiteNumber(position.x, member(path, "x"))},
            {"y", finiteNumber(position.y, member(path, "y"))},
            {"timestamp", finiteNumber(position.timestamp, member(path, "timestamp"))}};
}

OrderedJson toJson(const ClickEvent& click, const std::string& path) {
    return {{"id", click.id.toString()},
            {"x", finiteNumber(click.x, member(path, "x"))},
            {"y", finiteNumber(click.y, member(path, "y"))},
            {"timestamp", finiteNumber(click.timestamp, member(path, "timestamp"))},
            {"isRightClick", click.isRightClick},
            {"startOffset", finiteNumber(click.startOffset, member(path, "startOffset"))},
            {"endOffset", finiteNumber(click.endOffset, member(path, "endOffset"))},
            {"zoomLevel", finiteNumber(click.zoomLevel, member(path, "zoomLevel"))}};
}

OrderedJson toJson(const RecordingMetadata& metadata, const std::string& path) {
    return {
        {"startTime", finiteNumber(metadata.startTime, member(path, "startTime"))},
        {"endTime", finiteNumber(metadata.endTime, member(path, "endTime"))},
        {"captureRect", toJson(metadata.captureRect, member(path, "captureRect"))},
        {"displayID", metadata.displayID},
        {"frameRate", metadata.frameRate},
        {"displayScaleFactor", finiteNumber(metadata.displayScaleFactor, member(path, "displayScaleFactor"))},
        {"cursorPositions", toJsonArray(metadata.cursorPositions, member(path, "cursorPositions"))},
        {"clickEvents", toJsonArray(metadata.clickEvents, member(path, "clickEvents"))},
        {"hasSystemAudio", metadata.hasSystemAudio},
        {"hasMicrophoneAudio", metadata.hasMicrophoneAudio},
        {"hasWebcam", metadata.hasWebcam}};
}

OrderedJson toJson(const TimelineSegment& segment, const std::string& path) {
    return {{"id", segment.id.toString()},
            {"startFraction", finiteNumber(segment.startFraction, member(path, "startFraction"))},
            {"endFraction", finiteNumber(segment.endFraction, member(path, "endFraction"))},
            {"speed", finiteNumber(segment.speed, member(path, "speed"))}};
}

OrderedJson toJson(const BackgroundColor& color, const std::string& path) {
    return {{"red", finiteNumber(color.red, member(path, "red"))},
            {"green", finiteNumber(color.green, member(path, "green"))},
            {"blue", finiteNumber(color.blue, member(path, "blue"))}};
}

OrderedJson toJson(const BackgroundImageSource& image, const std::string&) {
    OrderedJson object = {{"isBuiltIn", image.isBuiltIn}};
    if (image.isBuiltIn)
        object["basename"] = image.url.stem().string();
    else
        object["customFilename"] = image.url.filename().string();
    return object;
}

OrderedJson toJson(const BackgroundType& type, const std::string& path) {
    if (const auto* color = std::get_if<BackgroundColor>(&type))
        return {{"type", "color"}, {"color", toJson(*color, member(path, "color"))}};
    const auto& image = std::get<BackgroundImageSource>(type);
    return {{"type", "image"}, {"image", toJson(image, member(path, "image"))}};
}

OrderedJson toJson(const BackgroundSettings& settings, const std::string& path) {
    return {{"type", toJson(settings.type, member(path, "type"))},
            {"padding", finiteNumber(settings.padding, member(path, "padding"))},
            {"cornerRadius", finiteNumber(settings.cornerRadius, member(path, "cornerRadius"))}};
}

CodableRect readCodableRect(const JsonReader& reader) {
    return {reader.required("x").asDouble(), reader.required("y").asDouble(),
            reader.required("width").asDouble(), reader.required("height").asDouble()};
}

CursorPosition readCursorPosition(const JsonReader& reader) {
    return {reader.required("x").asDouble(), reader.required("y").asDouble(),
            reader.required("timestamp").asDouble()};
}

ClickEvent readClickEvent(const JsonReader& reader) {
    ClickEvent click;
    click.x = reader.required("x").asDouble();
    click.y = reader.required("y").asDouble();
    click.timestamp = reader.required("timestamp").asDouble();
    click.isRightClick = reader.required("isRightClick").asBool();
    click.id = lenientUuid(reader, "id");
    click.startOffset = lenientNumber(reader, "startOffset", 1.5);
    click.endOffset = lenientNumber(reader, "endOffset", 1.5);
    click.zoomLevel = lenientNumber(reader, "zoomLevel", 1.5);
    return click;
}

RecordingMetadata readRecordingMetadata(const JsonReader& reader) {
    RecordingMetadata metadata;
    metadata.startTime = reader.required("startTime").asDouble();
    metadata.endTime = reader.required("endTime").asDouble();
    metadata.captureRect = readCodableRect(reader.required("captureRect"));
    metadata.displayID = reader.required("displayID").asUInt32();
    metadata.frameRate = reader.required("frameRate").asInt64();
    metadata.displayScaleFactor = reader.required("displayScaleFactor").asDouble();
    metadata.cursorPositions = readJsonArray(reader.required("cursorPositions"), readCursorPosition);
    metadata.clickEvents = readJsonArray(reader.required("clickEvents"), readClickEvent);
    metadata.hasSystemAudio = lenientBool(reader, "hasSystemAudio");
    metadata.hasMicrophoneAudio = lenientBool(reader, "hasMicrophoneAudio");
    metadata.hasWebcam = lenientBool(reader, "hasWebcam");
    return metadata;
}

TimelineSegment readTimelineSegment(const JsonReader& reader) {
    return {reader.required("id").asUuid(), reader.required("startFraction").asDouble(),
            reader.required("endFraction").asDouble(), reader.required("speed").asDouble()};
}

BackgroundColor readBackgroundColor(const JsonReader& reader) {
    return {reader.required("red").asDouble(), reader.required("green").asDouble(),
            reader.required("blue").asDouble()};
}

BackgroundImageSource readBackgroundImageSource(const JsonReader& reader,
                                                const std::vector<BackgroundImageSource>& builtIns) {
    if (reader.required("isBuiltIn").asBool()) {
        const JsonReader basename = reader.required("basename");
        const std::string base = basename.asString();
        for (const BackgroundImageSource& entry : builtIns)
            if (entry.url.stem().string() == base) return entry;
        basename.fail("Unknown built-in background: " + base);
    }
    const JsonReader filename = reader.required("customFilename");
    const std::string name = filename.asString();
    if (!isPlainFileName(name)) filename.fail("Invalid file name of a background image: " + name);
    return makeCustomBackground(std::filesystem::path(name));
}

BackgroundType readBackgroundType(const JsonReader& reader,
                                  const std::vector<BackgroundImageSource>& builtIns) {
    const JsonReader type = reader.required("type");
    const std::string discriminator = type.asString();
    if (discriminator == "color") return readBackgroundColor(reader.required("color"));
    if (discriminator == "image") return readBackgroundImageSource(reader.required("image"), builtIns);
    type.fail("Unknown background type: " + discriminator);
}

BackgroundSettings readBackgroundSettings(const JsonReader& reader,
                                          const std::vector<BackgroundImageSource>& builtIns) {
    BackgroundSettings settings;
    settings.type = readBackgroundType(reader.required("type"), builtIns);
    settings.padding = reader.required("padding").asDouble();
    settings.cornerRadius = reader.required("cornerRadius").asDouble();
    return settings;
}

CanvasAspectRatio readCanvasAspectRatio(const JsonReader& reader) {
    const std::string raw = reader.asString();
    const std::optional<CanvasAspectRatio> ratio = canvasAspectRatioFromRawValue(raw);
    if (!ratio) reader.fail("Unknown canvas aspect ratio: " + raw);
    return *ratio;
}

WebcamPosition readWebcamPosition(const JsonReader& reader) {
    const std::string raw = reader.asString();
    const std::optional<WebcamPosition> position = webcamPositionFromRawValue(raw);
    if (!position) reader.fail("Unknown webcam position: " + raw);
    return *position;
}

} // namespace tamrix
