#include "WriterTestSupport.h"

#include <cstdlib>
#include <future>
#include <string>

namespace media::test {

void TempDirTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tamrix-media-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
}

void TempDirTest::TearDown() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void finishAndWait(AssetWriter& writer) {
    std::promise<void> finished;
    writer.finishWriting([&] { finished.set_value(); });
    finished.get_future().wait();
}

} // namespace media::test
