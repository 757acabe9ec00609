#pragma once

#include <QtGlobal>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tamrix::test {

// One line of the engine's log.
struct LogLine {
    QtMsgType type;
    std::string text;
};

// Collects what the capture engine logs while it lives (one at a time per process).
class RecorderLog {
  public:
    RecorderLog();
    ~RecorderLog();
    RecorderLog(const RecorderLog&) = delete;
    RecorderLog& operator=(const RecorderLog&) = delete;

    std::vector<LogLine> lines() const;
    bool has(QtMsgType type, const std::string& text) const;
    // The first line that starts with the prefix, or "".
    std::string startingWith(const std::string& prefix) const;
};

// A fresh folder per test, removed afterwards unless TAMRIX_KEEP_TEST_FILES is set.
class RecordingFolderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path folder_;
    std::filesystem::path movie() const { return folder_ / "recording.mov"; }
    std::filesystem::path webcamMovie() const { return folder_ / "webcam.mov"; }
};

// A JSON number that ffprobe may give as text; NaN when missing.
double number(const nlohmann::json& object, const char* key);

} // namespace tamrix::test
