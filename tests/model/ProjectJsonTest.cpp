#include "TestSupport.h"
#include "model/JsonError.h"
#include "model/JsonReader.h"
#include "model/ProjectData.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tamrix {
using namespace nlohmann::literals;

namespace {

// Built-in entries as the resource lookup would give them; only the base name is stored.
const std::vector<BackgroundImageSource> builtIns{
    {"12 Dark", "/res/Backgrounds/12-Dark.jpeg", "/res/Backgrounds/Thumbnails/12-Dark.jpg", true},
    {"photo 01", "/res/Backgrounds/photo-01-unsplash.jpeg",
     "/res/Backgrounds/Thumbnails/photo-01-unsplash.jpg", true},
};

ProjectData sampleProject() {
    ProjectData project;
    project.recordingName = "Demo \u00e9t\u00e9";
    project.metadata.endTime = 20;
    project.metadata.captureRect = {0, 0, 1440, 900};
    project.metadata.displayID = 7;
    project.metadata.displayScaleFactor = 2;
    project.metadata.cursorPositions = {{5, 6, 0.5}};
    project.metadata.clickEvents = {ClickEvent{}};
    project.metadata.hasWebcam = true;
    ClickEvent zoom;
    zoom.timestamp = 4;
    zoom.zoomLevel = 2.2;
    project.editableClickEvents = {zoom};
    project.segments = {{Uuid::random(), 0, 0.4, 2}, {Uuid::random(), 0.5, 1, 0.5}};
    project.backgroundSettings = {builtIns[1], 0.1, 12};
    project.canvasAspectRatio = CanvasAspectRatio::ratio9x16;
    project.cursorScale = 2.5;
    project.webcamPosition = WebcamPosition::topLeft;
    project.webcamSize = 0.3;
    return project;
}

// Keys of every object, checked to be in ascending order at every level.
void expectSortedKeys(const nlohmann::ordered_json& value, const std::string& where) {
    if (value.is_object()) {
        std::string previous;
        for (const auto& [key, member] : value.items()) {
            EXPECT_LT(previous, key) << "at " << where;
            previous = key;
            expectSortedKeys(member, where + "." + key);
        }
    } else if (value.is_array()) {
        for (const auto& element : value)
            expectSortedKeys(element, where + "[]");
    }
}

TEST(ProjectJson, IsPrettyPrintedWithSortedKeysAtEveryLevel) {
    const std::string text = encodeProjectJson(sampleProject());
    EXPECT_NE(text.find("\n  \"backgroundSettings\": {"), std::string::npos) << text;
    const auto document = nlohmann::ordered_json::parse(text);
    std::vector<std::string> top;
    for (const auto& [key, value] : document.items())
        top.push_back(key);
    EXPECT_EQ(top, (std::vector<std::string>{"backgroundSettings", "canvasAspectRatio", "cursorScale",
                                             "editableClickEvents", "metadata", "recordingName", "segments",
                                             "version", "webcamPosition", "webcamSize"}));
    expectSortedKeys(document, "");
    EXPECT_EQ(document["version"], 1);
    EXPECT_EQ(document["canvasAspectRatio"], "9:16");
    EXPECT_EQ(document["webcamPosition"], "topLeft");
    EXPECT_EQ(document["backgroundSettings"]["type"],
              R"({"image":{"basename":"photo-01-unsplash","isBuiltIn":true},"type":"image"})"_json);
}

TEST(ProjectJson, RoundTripsEveryField) {
    const ProjectData project = sampleProject();
    EXPECT_EQ(decodeProjectJson(encodeProjectJson(project), builtIns), project);
    ProjectData colour = project;
    colour.backgroundSettings.type = BackgroundColor{0.1, 0.2, 0.3};
    EXPECT_EQ(decodeProjectJson(encodeProjectJson(colour), builtIns), colour);
}

TEST(ProjectJson, CustomImageStoresOnlyItsFileName) {
    ProjectData project = sampleProject();
    project.backgroundSettings.type = makeCustomBackground("/home/me/Pictures/my_wall-paper.png");
    const auto document = nlohmann::json::parse(encodeProjectJson(project));
    EXPECT_EQ(document["backgroundSettings"]["type"]["image"],
              R"({"customFilename":"my_wall-paper.png","isBuiltIn":false})"_json);
    const ProjectData read = decodeProjectJson(encodeProjectJson(project), builtIns);
    const auto& image = std::get<BackgroundImageSource>(read.backgroundSettings.type);
    EXPECT_EQ(image.name, "my wall paper");
    EXPECT_EQ(image.url, std::filesystem::path("my_wall-paper.png"));
    EXPECT_TRUE(image.url.is_relative());
    EXPECT_FALSE(image.thumbnailURL);
    EXPECT_FALSE(image.isBuiltIn);
}

// A file as an older or other writer may leave it: only the required keys, in any order.
constexpr const char* handWritten = R"({
  "version": 7,
  "recordingName": "hand made",
  "segments": [{"id": "0a6e1bd6-5c55-4b39-a0c2-58f87e6b5a10", "startFraction": 0, "endFraction": 1, "speed": 1}],
  "editableClickEvents": [{"x": 10, "y": 20, "timestamp": 1.5, "isRightClick": false}],
  "backgroundSettings": {"padding": 0.05, "cornerRadius": 0,
                         "type": {"type": "color", "color": {"red": 1, "green": 0.5, "blue": 0}}},
  "metadata": {"startTime": 0, "endTime": 3, "captureRect": {"x": 0, "y": 0, "width": 100, "height": 50},
               "displayID": 1, "frameRate": 60, "displayScaleFactor": 1,
               "cursorPositions": [], "clickEvents": []},
  "somethingNew": {"ignored": true}
})";

TEST(ProjectJson, HandWrittenFileWithoutTheOptionalKeysOpensWithDefaults) {
    const ProjectData project = decodeProjectJson(handWritten, builtIns);
    EXPECT_EQ(project.version, 7);
    EXPECT_EQ(project.recordingName, "hand made");
    EXPECT_EQ(project.canvasAspectRatio, CanvasAspectRatio::automatic);
    EXPECT_EQ(project.cursorScale, 1.0);
    EXPECT_EQ(project.webcamPosition, WebcamPosition::bottomRight);
    EXPECT_EQ(project.webcamSize, 0.2);
    EXPECT_EQ(project.segments.at(0).id.toString(), "0A6E1BD6-5C55-4B39-A0C2-58F87E6B5A10");
    ASSERT_EQ(project.editableClickEvents.size(), 1u);
    EXPECT_EQ(project.editableClickEvents[0].startOffset, 1.5);
    EXPECT_EQ(project.backgroundSettings.type, BackgroundType(BackgroundColor{1, 0.5, 0}));
    EXPECT_FALSE(project.metadata.hasWebcam);

    nlohmann::json withNulls = nlohmann::json::parse(handWritten);
    for (const char* key : {"canvasAspectRatio", "cursorScale", "webcamPosition", "webcamSize"})
        withNulls[key] = nullptr;
    const ProjectData nulls = decodeProjectJson(withNulls.dump(), builtIns);
    EXPECT_EQ(nulls.cursorScale, 1.0);
    EXPECT_EQ(nulls.webcamPosition, WebcamPosition::bottomRight);
}

struct Rejected {
    const char* name;
    const char* pointer;
    nlohmann::json value;
    const char* message;
};

TEST(ProjectJson, RejectsWrongValuesAnywhere) {
    const Rejected cases[] = {
        {"corner that is none", "/webcamPosition", "middle",
         "Unknown webcam position: middle (at webcamPosition)"},
        {"ratio in lower case", "/canvasAspectRatio", "auto",
         "Unknown canvas aspect ratio: auto (at canvasAspectRatio)"},
        {"cursor scale as text", "/cursorScale", "2", "Expected a number (at cursorScale)"},
        {"fractional version", "/version", 1.5, "Expected a whole number (at version)"},
        {"unknown background type", "/backgroundSettings/type/type", "gradient",
         "Unknown background type: gradient (at backgroundSettings.type.type)"},
        {"colour without payload", "/backgroundSettings/type", R"({"type":"color","image":{}})"_json,
         "Missing key \"color\" (at backgroundSettings.type)"},
        {"unknown built-in", "/backgroundSettings/type",
         R"({"type":"image","image":{"isBuiltIn":true,"basename":"nope"}})"_json,
         "Unknown built-in background: nope (at backgroundSettings.type.image.basename)"},
        {"custom image outside the package", "/backgroundSettings/type",
         R"({"type":"image","image":{"isBuiltIn":false,"customFilename":"../../secret.png"}})"_json,
         "Invalid file name of a background image: ../../secret.png (at "
         "backgroundSettings.type.image.customFilename)"},
        {"custom image named ..", "/backgroundSettings/type",
         R"({"type":"image","image":{"isBuiltIn":false,"customFilename":".."}})"_json,
         "Invalid file name of a background image: .. (at backgroundSettings.type.image.customFilename)"},
        {"segment without id", "/segments/0/id", nullptr, "Missing key \"id\" (at segments[0])"},
        {"segment with a bad id", "/segments/0/id", "xyz", "Expected a UUID (at segments[0].id)"},
        {"segments not an array", "/segments", R"({})"_json, "Expected an array (at segments)"},
        {"no metadata", "/metadata", nullptr, "Missing key \"metadata\""},
        {"no name", "/recordingName", nullptr, "Missing key \"recordingName\""},
        {"no padding", "/backgroundSettings/padding", nullptr,
         "Missing key \"padding\" (at backgroundSettings)"},
    };
    for (const Rejected& c : cases) {
        nlohmann::json document = nlohmann::json::parse(handWritten);
        const nlohmann::json::json_pointer pointer(c.pointer);
        if (c.value.is_null())
            document[pointer.parent_pointer()].erase(pointer.back());
        else
            document[pointer] = c.value;
        try {
            decodeProjectJson(document.dump(), builtIns);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const JsonDecodeError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.name;
        }
    }
    EXPECT_THROW(decodeProjectJson("[]", builtIns), JsonDecodeError);
    EXPECT_THROW(decodeProjectJson("{\"version\": 1", builtIns), JsonDecodeError);
}

// The long arrays are read while the text is parsed; they must read as any other value would.
TEST(ProjectJson, LongArraysReadLikeTheRestOfTheDocument) {
    const auto samples = [](const ProjectData& project) {
        std::vector<double> times;
        for (const CursorPosition& p : project.metadata.cursorPositions)
            times.push_back(p.timestamp);
        return times;
    };
    nlohmann::json document = nlohmann::json::parse(handWritten);
    document["metadata"]["cursorPositions"] =
        R"([{"x":1,"y":2,"timestamp":0.5},{"x":3,"y":4,"timestamp":1}])"_json;
    // Arrays of the same names elsewhere in the document are no part of the project.
    document["somethingNew"] = R"({"metadata":{"cursorPositions":[7]},"segments":[8]})"_json;
    document["metadata"]["extra"] = R"({"cursorPositions":[9], "clickEvents":[10]})"_json;
    const ProjectData read = decodeProjectJson(document.dump(), builtIns);
    EXPECT_EQ(samples(read), (std::vector<double>{0.5, 1}));
    EXPECT_EQ(read.segments.size(), 1u);
    EXPECT_EQ(read.editableClickEvents.size(), 1u);

    // Of keys written twice the last counts, also when the first is a whole "metadata" object.
    std::string text = document.dump();
    text.insert(text.rfind('}'), R"(,"segments":[],"metadata":{"startTime":0,"endTime":3,)"
                                 R"("captureRect":{"x":0,"y":0,"width":1,"height":1},"displayID":1,)"
                                 R"("frameRate":60,"displayScaleFactor":1,"clickEvents":[],)"
                                 R"("cursorPositions":[{"x":0,"y":0,"timestamp":2}]})");
    const ProjectData twice = decodeProjectJson(text, builtIns);
    EXPECT_EQ(samples(twice), (std::vector<double>{2}));
    EXPECT_TRUE(twice.segments.empty());

    const struct {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    } rejected[] = {
        {"/metadata/cursorPositions",
         R"([{"x":1,"y":2,"timestamp":0.5},{"x":1,"y":2,"timestamp":1},{"x":1,"y":2}])"_json,
         "Missing key \"timestamp\" (at metadata.cursorPositions[2])"},
        {"/metadata/clickEvents", R"([[1]])"_json, "Expected an object (at metadata.clickEvents[0])"},
        {"/editableClickEvents/1", 5, "Expected an object (at editableClickEvents[1])"},
        {"/segments/0/speed", "fast", "Expected a number (at segments[0].speed)"},
        {"/metadata/cursorPositions", nullptr, "Missing key \"cursorPositions\" (at metadata)"},
        {"/editableClickEvents", "none", "Expected an array (at editableClickEvents)"},
    };
    for (const auto& c : rejected) {
        nlohmann::json broken = nlohmann::json::parse(handWritten);
        const nlohmann::json::json_pointer pointer(c.pointer);
        if (c.value.is_null())
            broken[pointer.parent_pointer()].erase(pointer.back());
        else
            broken[pointer] = c.value;
        try {
            decodeProjectJson(broken.dump(), builtIns);
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const JsonDecodeError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.pointer;
        }
    }
}

TEST(ProjectJson, FailuresBeneathTheReaderComeOutAsDecodeErrors) {
    EXPECT_THROW(decodingOnly([]() -> int { throw std::bad_alloc(); }), JsonDecodeError);
    EXPECT_THROW(decodingOnly([]() -> int { throw std::length_error("too long"); }), JsonDecodeError);
}

TEST(ProjectJson, BuiltInImageReadsAsTheListEntryItself) {
    ProjectData project = sampleProject();
    project.backgroundSettings.type = builtIns[0];
    const ProjectData read = decodeProjectJson(encodeProjectJson(project), builtIns);
    EXPECT_EQ(std::get<BackgroundImageSource>(read.backgroundSettings.type), builtIns[0]);
    // Without the image in this installation the project cannot be read.
    EXPECT_THROW(decodeProjectJson(encodeProjectJson(project), {builtIns[1]}), JsonDecodeError);
}

TEST(ProjectJson, NonFiniteSettingsAreAnEncodingError) {
    ProjectData project = sampleProject();
    project.webcamSize = NAN;
    EXPECT_THROW(encodeProjectJson(project), JsonEncodeError);
    project = sampleProject();
    project.segments[1].speed = INFINITY;
    EXPECT_THROW(encodeProjectJson(project), JsonEncodeError);
}

} // namespace
} // namespace tamrix
