#include "RecorderTestSupport.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tamrix::test {
namespace {

std::mutex logMutex;
std::vector<LogLine> logLines;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && std::strcmp(context.category, "com.tamrix.app.ScreenRecorder") == 0) {
        std::lock_guard lock(logMutex);
        logLines.push_back(LogLine{type, message.toStdString()});
    }
    if (previousHandler) previousHandler(type, context, message);
}

} // namespace

RecorderLog::RecorderLog() {
    std::lock_guard lock(logMutex);
    logLines.clear();
    previousHandler = qInstallMessageHandler(collect);
}

RecorderLog::~RecorderLog() {
    qInstallMessageHandler(previousHandler);
}

std::vector<LogLine> RecorderLog::lines() const {
    std::lock_guard lock(logMutex);
    return logLines;
}

bool RecorderLog::has(QtMsgType type, const std::string& text) const {
    for (const LogLine& line : lines())
        if (line.type == type && line.text == text) return true;
    return false;
}

std::string RecorderLog::startingWith(const std::string& prefix) const {
    for (const LogLine& line : lines())
        if (line.text.starts_with(prefix)) return line.text;
    return {};
}

void RecordingFolderTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tamrix-recording-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
}

void RecordingFolderTest::TearDown() {
    if (std::getenv("TAMRIX_KEEP_TEST_FILES")) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

double number(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) return std::nan("");
    const auto& value = object[key];
    return value.is_string() ? std::stod(value.get<std::string>()) : value.get<double>();
}

} // namespace tamrix::test
