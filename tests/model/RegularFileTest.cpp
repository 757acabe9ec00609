#include "model/RegularFile.h"

#include "TestSupport.h"
#include "model/FileError.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tamrix {
namespace {

namespace fs = std::filesystem;

TEST(RegularFile, RefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
    test::TempDir dir;
    const fs::path fifo = dir.path() / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    test::writeFile(dir.path() / "real.json", "{}");
    fs::create_symlink(dir.path() / "real.json", dir.path() / "link.json");
    const struct {
        fs::path path;
        RegularFile::Links links;
        std::string message;
    } cases[] = {
        {fifo, RegularFile::Links::follow, "Could not read \"pipe.json\": It is not a regular file"},
        {"/dev/zero", RegularFile::Links::follow, "Could not read \"zero\": It is not a regular file"},
        {dir.path(), RegularFile::Links::follow,
         "Could not read \"" + dir.path().filename().string() + "\": Is a directory"},
        {dir.path() / "link.json", RegularFile::Links::refuse,
         "Could not read \"link.json\": It is a symbolic link"},
        {dir.path() / "none.json", RegularFile::Links::follow,
         "Could not read \"none.json\": No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            RegularFile file(c.path, c.links);
            ADD_FAILURE() << c.path << " was opened";
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    EXPECT_EQ(RegularFile(dir.path() / "link.json").readAll(2), "{}");
}

TEST(RegularFile, ReadsUpToItsLimitAndNoFurther) {
    test::TempDir dir;
    const fs::path path = dir.path() / "data";
    test::writeFile(path, std::string(3000, 'a'));
    EXPECT_EQ(RegularFile(path).readAll(3000).size(), 3000u);
    try {
        RegularFile(path).readAll(2999);
        FAIL() << "read beyond the limit";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Could not read \"data\": It is larger than 2999 bytes");
        EXPECT_EQ(error.code(), std::errc::file_too_large);
    }
    // A file that grows after it was opened is read as it is then, still within the limit.
    RegularFile growing(path);
    test::writeFile(path, std::string(5000, 'b'));
    EXPECT_EQ(growing.readAll(6000), std::string(5000, 'b'));
    RegularFile growingTooMuch(dir.path() / "data");
    test::writeFile(path, std::string(7000, 'c'));
    EXPECT_THROW(growingTooMuch.readAll(6000), FileError);
}

} // namespace
} // namespace tamrix
