#include "TestSupport.h"
#include "model/JsonError.h"
#include "model/MetadataFile.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tamrix {
using namespace nlohmann::literals;

namespace {

ClickEvent sampleClick() {
    ClickEvent click;
    click.id = *Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    click.x = 12.5;
    click.y = 40;
    click.timestamp = 1.25;
    click.isRightClick = true;
    click.startOffset = 1.0;
    click.endOffset = 2.5;
    click.zoomLevel = 2.0;
    return click;
}

RecordingMetadata sampleMetadata() {
    RecordingMetadata metadata;
    metadata.startTime = 0;
    metadata.endTime = 12.5;
    metadata.captureRect = {10, 20, 800, 600.5};
    metadata.displayID = 4294967295u;
    metadata.frameRate = 60;
    metadata.displayScaleFactor = 2;
    metadata.cursorPositions = {{1, 2, 0.016}, {3.5, -4, 0.032}};
    metadata.clickEvents = {sampleClick()};
    metadata.hasSystemAudio = true;
    metadata.hasMicrophoneAudio = false;
    metadata.hasWebcam = true;
    return metadata;
}

// A metadata object with the given members replaced (or, for a null value, removed).
std::string metadataWith(const nlohmann::json& changes) {
    nlohmann::json object = nlohmann::json::parse(encodeMetadataJson(sampleMetadata()));
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null())
            object.erase(key);
        else
            object[key] = value;
    }
    return object.dump();
}

TEST(MetadataJson, IsCompactInFieldOrderWithUpperCaseIds) {
    EXPECT_EQ(
        encodeMetadataJson(sampleMetadata()),
        R"({"startTime":0.0,"endTime":12.5,"captureRect":{"x":10.0,"y":20.0,"width":800.0,"height":600.5},)"
        R"("displayID":4294967295,"frameRate":60,"displayScaleFactor":2.0,)"
        R"("cursorPositions":[{"x":1.0,"y":2.0,"timestamp":0.016},{"x":3.5,"y":-4.0,"timestamp":0.032}],)"
        R"("clickEvents":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","x":12.5,"y":40.0,"timestamp":1.25,)"
        R"("isRightClick":true,"startOffset":1.0,"endOffset":2.5,"zoomLevel":2.0}],)"
        R"("hasSystemAudio":true,"hasMicrophoneAudio":false,"hasWebcam":true})");
}

TEST(MetadataJson, RoundTripsEveryField) {
    EXPECT_EQ(decodeMetadataJson(encodeMetadataJson(sampleMetadata())), sampleMetadata());
    RecordingMetadata empty;
    EXPECT_EQ(decodeMetadataJson(encodeMetadataJson(empty)), empty);
}

TEST(MetadataJson, MediaFlagsFallBackToFalse) {
    for (const nlohmann::json& value : {nlohmann::json(), nlohmann::json("yes"), nlohmann::json(1)}) {
        nlohmann::json object = nlohmann::json::parse(encodeMetadataJson(sampleMetadata()));
        for (const char* key : {"hasSystemAudio", "hasMicrophoneAudio", "hasWebcam"})
            object[key] = value;
        const RecordingMetadata metadata = decodeMetadataJson(object.dump());
        EXPECT_FALSE(metadata.hasSystemAudio || metadata.hasMicrophoneAudio || metadata.hasWebcam) << value;
    }
    const RecordingMetadata absent = decodeMetadataJson(metadataWith({{"hasWebcam", nullptr}}));
    EXPECT_FALSE(absent.hasWebcam);
    EXPECT_TRUE(absent.hasSystemAudio);
}

TEST(MetadataJson, ClickEventsFillWhatTheyLack) {
    const std::string minimal =
        metadataWith({{"clickEvents", R"([{"x":1,"y":2,"timestamp":3,"isRightClick":false},
                                          {"x":1,"y":2,"timestamp":3,"isRightClick":false,"id":"not-a-uuid",
                                           "startOffset":"2","endOffset":null,"zoomLevel":true},
                                          {"x":1,"y":2,"timestamp":3,"isRightClick":false,
                                           "id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","zoomLevel":2}])"_json}});
    const std::vector<ClickEvent> first = decodeMetadataJson(minimal).clickEvents;
    const std::vector<ClickEvent> second = decodeMetadataJson(minimal).clickEvents;
    ASSERT_EQ(first.size(), 3u);
    for (const ClickEvent* click : {&first[0], &first[1]}) {
        EXPECT_EQ(click->startOffset, 1.5);
        EXPECT_EQ(click->endOffset, 1.5);
        EXPECT_EQ(click->zoomLevel, 1.5);
    }
    EXPECT_NE(first[0].id, second[0].id);
    EXPECT_NE(first[1].id, second[1].id);
    EXPECT_EQ(first[2].id, sampleClick().id);
    EXPECT_EQ(first[2].zoomLevel, 2.0);
}

struct Rejected {
    const char* name;
    nlohmann::json changes;
    const char* message;
};

TEST(MetadataJson, RejectsMissingAndMistypedValuesNamingThem) {
    const Rejected cases[] = {
        {"fractional frame rate", {{"frameRate", 59.94}}, "Expected a whole number (at frameRate)"},
        {"frame rate beyond 64 bits",
         {{"frameRate", 9223372036854775808ull}},
         "Number out of range (at frameRate)"},
        {"frame rate as text", {{"frameRate", "60"}}, "Expected a number (at frameRate)"},
        {"negative display", {{"displayID", -1}}, "Number out of range (at displayID)"},
        {"display beyond 32 bits", {{"displayID", 4294967296ull}}, "Number out of range (at displayID)"},
        {"display as fraction", {{"displayID", 1.5}}, "Expected a whole number (at displayID)"},
        {"missing end", {{"endTime", nullptr}}, "Missing key \"endTime\""},
        {"null rect", {{"captureRect", nlohmann::json::object()}}, "Missing key \"x\" (at captureRect)"},
        {"cursor without time",
         {{"cursorPositions", R"([{"x":1,"y":2}])"_json}},
         "Missing key \"timestamp\" (at cursorPositions[0])"},
        {"click without button",
         {{"clickEvents", R"([{"x":1,"y":2,"timestamp":3}])"_json}},
         "Missing key \"isRightClick\" (at clickEvents[0])"},
        {"click flag as number",
         {{"clickEvents", R"([{"x":1,"y":2,"timestamp":3,"isRightClick":0}])"_json}},
         "Expected true or false (at clickEvents[0].isRightClick)"},
        {"samples not an array", {{"cursorPositions", "none"}}, "Expected an array (at cursorPositions)"},
    };
    for (const Rejected& c : cases) {
        try {
            decodeMetadataJson(metadataWith(c.changes));
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const JsonDecodeError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.name;
        }
    }
}

TEST(MetadataJson, AcceptsWholeNumbersWrittenAsFloats) {
    const RecordingMetadata metadata =
        decodeMetadataJson(metadataWith({{"frameRate", 60.0}, {"displayID", 1e3}}));
    EXPECT_EQ(metadata.frameRate, 60);
    EXPECT_EQ(metadata.displayID, 1000u);
    EXPECT_EQ(decodeMetadataJson(metadataWith({{"frameRate", -9223372036854775807ll - 1}})).frameRate,
              INT64_MIN);
}

TEST(MetadataJson, RejectsTextThatIsNoDocumentOrNumbersBeyondDoubles) {
    EXPECT_THROW(decodeMetadataJson(""), JsonDecodeError);
    EXPECT_THROW(decodeMetadataJson("[1, 2"), JsonDecodeError);
    EXPECT_THROW(decodeMetadataJson("[]"), JsonDecodeError);
    std::string huge = metadataWith({});
    huge.replace(huge.find("12.5"), 4, "1e400");
    EXPECT_THROW(decodeMetadataJson(huge), JsonDecodeError);
}

TEST(MetadataJson, NonFiniteNumbersAreAnEncodingError) {
    RecordingMetadata metadata = sampleMetadata();
    metadata.cursorPositions[1].timestamp = std::nan("");
    try {
        encodeMetadataJson(metadata);
        FAIL() << "encoded NaN";
    } catch (const JsonEncodeError& error) {
        EXPECT_NE(std::string(error.what()).find("cursorPositions[1].timestamp"), std::string::npos)
            << error.what();
    }
    metadata = sampleMetadata();
    metadata.endTime = INFINITY;
    EXPECT_THROW(encodeMetadataJson(metadata), JsonEncodeError);
}

TEST(MetadataFile, IsWrittenBesideTheMovieReplacingAnOldOne) {
    test::TempDir dir;
    const std::filesystem::path movie = dir.path() / "recording.mov";
    EXPECT_EQ(metadataFileURL(movie), dir.path() / "metadata.json");
    test::writeFile(dir.path() / "metadata.json", "old content that is longer than nothing");
    RecordingMetadata noSamples;
    writeMetadataFile(noSamples, movie);
    EXPECT_EQ(test::readFile(dir.path() / "metadata.json"), encodeMetadataJson(noSamples));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(MetadataFile, AFailedEncodingLeavesTheOldFile) {
    test::TempDir dir;
    test::writeFile(dir.path() / "metadata.json", "old");
    RecordingMetadata metadata;
    metadata.displayScaleFactor = NAN;
    EXPECT_THROW(writeMetadataFile(metadata, dir.path() / "recording.mov"), JsonEncodeError);
    EXPECT_EQ(test::readFile(dir.path() / "metadata.json"), "old");
}

} // namespace
} // namespace tamrix
