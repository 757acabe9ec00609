#pragma once

#include "model/BackgroundSettings.h"
#include "model/CanvasAspectRatio.h"
#include "model/JsonReader.h"
#include "model/RecordingMetadata.h"
#include "model/TimelineSegment.h"
#include "model/WebcamPosition.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tamrix {

// JSON of the model's value types. Objects are written with every key, in field order (the
// project file sorts them afterwards); `path` names the value in encoding errors. Reading
// ignores unknown keys and fails with a JsonDecodeError; the lenient keys fall back to their
// defaults when absent, null or of another form.
using OrderedJson = nlohmann::ordered_json;

OrderedJson toJson(const CodableRect& rect, const std::string& path);
OrderedJson toJson(const CursorPosition& position, const std::string& path);
OrderedJson toJson(const ClickEvent& click, const std::string& path);
OrderedJson toJson(const RecordingMetadata& metadata, const std::string& path);
OrderedJson toJson(const TimelineSegment& segment, const std::string& path);
OrderedJson toJson(const BackgroundColor& color, const std::string& path);
OrderedJson toJson(const BackgroundImageSource& image, const std::string& path);
OrderedJson toJson(const BackgroundType& type, const std::string& path);
OrderedJson toJson(const BackgroundSettings& settings, const std::string& path);

CodableRect readCodableRect(const JsonReader& reader);
CursorPosition readCursorPosition(const JsonReader& reader);
ClickEvent readClickEvent(const JsonReader& reader);
RecordingMetadata readRecordingMetadata(const JsonReader& reader);
TimelineSegment readTimelineSegment(const JsonReader& reader);
BackgroundColor readBackgroundColor(const JsonReader& reader);
// A built-in image is the first entry of `builtIns` with the stored base name.
BackgroundImageSource readBackgroundImageSource(const JsonReader& reader,
                                                const std::vector<BackgroundImageSource>& builtIns);
BackgroundType readBackgroundType(const JsonReader& reader,
                                  const std::vector<BackgroundImageSource>& builtIns);
BackgroundSettings readBackgroundSettings(const JsonReader& reader,
                                          const std::vector<BackgroundImageSource>& builtIns);
CanvasAspectRatio readCanvasAspectRatio(const JsonReader& reader);
WebcamPosition readWebcamPosition(const JsonReader& reader);

// The JSON number of a double; a number that is not finite is an encoding error.
double finiteNumber(double value, const std::string& path);

template <typename T> OrderedJson toJsonArray(const std::vector<T>& values, const std::string& path) {
    OrderedJson array = OrderedJson::array();
    for (std::size_t i = 0; i < values.size(); ++i)
        array.push_back(toJson(values[i], path + "[" + std::to_string(i) + "]"));
    return array;
}

template <typename Read> auto readJsonArray(const JsonReader& reader, Read read) {
    std::vector<decltype(read(reader))> values;
    for (const JsonReader& element : reader.elements())
        values.push_back(read(element));
    return values;
}

} // namespace tamrix
