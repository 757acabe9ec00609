#pragma once

#include "model/ClickEvent.h"
#include "model/TimelineSegment.h"
#include "model/Uuid.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

namespace tamrix {

// Readable failure messages for the model's values.
inline void PrintTo(const Uuid& id, std::ostream* os) {
    *os << id.toString();
}
inline void PrintTo(const ClickEvent& c, std::ostream* os) {
    *os << "{t=" << c.timestamp << " s=" << c.startOffset << " e=" << c.endOffset << " x=" << c.x
        << " y=" << c.y << " zoom=" << c.zoomLevel << (c.isRightClick ? " right" : "") << "}";
}
inline void PrintTo(const TimelineSegment& s, std::ostream* os) {
    *os << "{" << s.startFraction << ".." << s.endFraction << " @" << s.speed << "}";
}

} // namespace tamrix

namespace tamrix::test {

// A fresh folder under the temporary directory, removed with everything in it.
class TempDir {
  public:
    TempDir()
        : path_(std::filesystem::path(QFile::encodeName(QDir::tempPath()).toStdString()) /
                ("tamrix-model-test-" + QUuid::createUuid().toString(QUuid::Id128).toStdString())) {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tamrix::test
