// Packages as someone else may hand them over: special files, links in and out, files too large
// to read. Each is made here, then opened or saved as; each must end in a clear error that names
// the file, or open as it should, and never block or read what lies outside the package.
#include "ScriptedPanels.h"
#include "TestSupport.h"
#include "model/AppState.h"
#include "model/BuiltInBackgrounds.h"
#include "model/FileError.h"
#include "model/JsonError.h"
#include "model/ProjectPackage.h"
#include "model/RegularFile.h"
#include "model/TamrixError.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrix {
namespace {

namespace fs = std::filesystem;

using test::ScriptedPanels;

void makeFifo(const fs::path& path) {
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

void link(const fs::path& target, const fs::path& at) {
    fs::remove(at);
    fs::create_symlink(target, at);
}

// A file of `bytes` bytes that takes no room on disk.
void makeSparse(const fs::path& path, std::uintmax_t bytes) {
    fs::remove(path);
    test::writeFile(path, "");
    fs::resize_file(path, bytes);
}

// The text of whatever the call threw, with its type; "opened" when it threw nothing.
std::string outcome(const std::function<void()>& call) {
    try {
        call();
        return "opened";
    } catch (const TamrixError& error) {
        return "TamrixError: " + error.errorDescription();
    } catch (const FileError& error) {
        return std::string("FileError: ") + error.what();
    } catch (const JsonDecodeError& error) {
        return std::string("JsonDecodeError: ") + error.what();
    } catch (const std::exception& error) {
        return std::string("other: ") + error.what();
    }
}

class HostilePackageTest : public ::testing::Test {
  protected:
    void SetUp() override { makePackage(); }

    // A package saved from a recording with a webcam movie and a custom image, and files outside it.
    void makePackage() {
        fs::remove_all(root());
        test::writeFile(outside() / "secret.txt", "not for the package");
        test::writeFile(outside() / "movie.mov", "someone else's movie");
        test::writeFile(recordingFolder() / "recording.mov", "screen movie");
        test::writeFile(recordingFolder() / "webcam.mov", "camera movie");
        test::writeFile(outside() / "Pictures" / "wall.png", "png bytes");

        AppState state;
        RecordingMetadata metadata;
        metadata.endTime = 3;
        metadata.displayScaleFactor = 1;
        metadata.hasWebcam = true;
        state.setRecordingURL(recordingFolder() / "recording.mov");
        state.setMetadata(metadata);
        state.setRecordingName("Received");
        state.setBackgroundType(makeCustomBackground(outside() / "Pictures" / "wall.png"));
        panels.saveAnswer = package();
        saveProjectAs(state, panels);
    }

    fs::path root() const { return dir_.path(); }
    fs::path outside() const { return root() / "elsewhere"; }
    fs::path recordingFolder() const { return root() / "tmp" / "REC"; }
    fs::path package() const { return root() / "Received.tamrix"; }
    fs::path saved() const { return root() / "Saved.tamrix"; }

    std::string open() {
        return outcome([&] { readProjectPackage(package()); });
    }

    // Opens the untouched package, then lets `tamper` change it, then saves it as another one.
    std::string openTamperAndSaveAs(const std::function<void()>& tamper) {
        AppState state;
        applyProject(state, package(), readProjectPackage(package()));
        tamper();
        ScriptedPanels to;
        to.saveAnswer = saved();
        return outcome([&] { saveProjectAs(state, to); });
    }

    ScriptedPanels panels;

  private:
    test::TempDir dir_;
};

TEST_F(HostilePackageTest, OpeningRefusesWhatIsNoRegularFileOfThePackage) {
    const fs::path p = package();
    const std::string refusedJson = "TamrixError: Failed to open project: \"project.json\" ";
    const struct {
        const char* name;
        std::function<void()> craft;
        std::string expected;
    } cases[] = {
        {"untouched", [] {}, "opened"},
        {"project.json is a FIFO", [&] { makeFifo(p / "project.json"); },
         refusedJson + "is not a regular file"},
        {"project.json is a folder",
         [&] {
             fs::remove(p / "project.json");
             fs::create_directory(p / "project.json");
         },
         refusedJson + "is not a regular file"},
        {"project.json links to /dev/zero", [&] { link("/dev/zero", p / "project.json"); },
         refusedJson + "is a link to a file outside the project"},
        {"project.json links to a text file outside",
         [&] { link(outside() / "secret.txt", p / "project.json"); },
         refusedJson + "is a link to a file outside the project"},
        {"project.json links out through ..", [&] { link("../elsewhere/secret.txt", p / "project.json"); },
         refusedJson + "is a link to a file outside the project"},
        {"project.json links to a link that leads out",
         [&] {
             link(outside() / "secret.txt", p / "hop");
             link("hop", p / "project.json");
         },
         refusedJson + "is a link to a file outside the project"},
        {"project.json links to a file inside",
         [&] {
             fs::create_directory(p / "data");
             fs::rename(p / "project.json", p / "data" / "real.json");
             link("data/real.json", p / "project.json");
         },
         "opened"},
        {"project.json beyond the size limit", [&] { makeSparse(p / "project.json", maxJsonFileBytes + 1); },
         "FileError: Could not read \"project.json\": It is larger than 256 MB"},
        {"project.json is missing", [&] { fs::remove(p / "project.json"); },
         "FileError: Could not read \"project.json\": No such file or directory"},
        {"project.json holds no JSON", [&] { test::writeFile(p / "project.json", "garbage"); },
         "JsonDecodeError: The data is not valid JSON: parse error at line 1, column 1: syntax error while "
         "parsing value - invalid literal; last read: 'g'"},
        {"project.json links to itself", [&] { link("project.json", p / "project.json"); },
         "FileError: Could not read \"project.json\": Too many levels of symbolic links"},
        {"recording.mov is a FIFO", [&] { makeFifo(p / "recording.mov"); },
         "TamrixError: Failed to open project: \"recording.mov\" is not a regular file"},
        {"webcam.mov is a FIFO", [&] { makeFifo(p / "webcam.mov"); },
         "TamrixError: Failed to open project: \"webcam.mov\" is not a regular file"},
        {"recording.mov links to a movie outside",
         [&] { link(outside() / "movie.mov", p / "recording.mov"); },
         "TamrixError: Failed to open project: \"recording.mov\" is a link to a file outside the project"},
        {"webcam.mov links to a device", [&] { link("/dev/zero", p / "webcam.mov"); },
         "TamrixError: Failed to open project: \"webcam.mov\" is a link to a file outside the project"},
        {"recording.mov links to nothing outside",
         [&] { link("/nonexistent/movie.mov", p / "recording.mov"); },
         "TamrixError: Failed to open project: \"recording.mov\" is a link to a file outside the project"},
        {"recording.mov links to a movie inside",
         [&] {
             fs::rename(p / "recording.mov", p / "take.mov");
             link("take.mov", p / "recording.mov");
         },
         "opened"},
        // Nothing is looked up for a movie that is not there; the player reports it.
        {"recording.mov is missing", [&] { fs::remove(p / "recording.mov"); }, "opened"},
        {"the image links to /dev/zero", [&] { link("/dev/zero", p / "wall.png"); },
         "TamrixError: Failed to open project: \"wall.png\" is a link to a file outside the project"},
        {"the image is a FIFO", [&] { makeFifo(p / "wall.png"); },
         "TamrixError: Failed to open project: \"wall.png\" is not a regular file"},
    };
    for (const auto& c : cases) {
        makePackage();
        c.craft();
        EXPECT_EQ(open(), c.expected) << c.name;
    }
}

TEST_F(HostilePackageTest, APackageReachedThroughALinkKeepsItsInnerLinks) {
    fs::rename(package() / "recording.mov", package() / "take.mov");
    link("take.mov", package() / "recording.mov");
    link(package(), root() / "Shortcut.tamrix");
    EXPECT_EQ(outcome([&] { readProjectPackage(root() / "Shortcut.tamrix"); }), "opened");
}

TEST_F(HostilePackageTest, SaveAsTakesOnlyRegularFilesFromInsideThePackage) {
    const fs::path p = package();
    const struct {
        const char* name;
        std::function<void()> tamper;
        std::string expected;
        std::vector<std::string> savedFiles; // what the new package then holds
    } cases[] = {
        {"untouched", [] {}, "opened", {"project.json", "recording.mov", "wall.png", "webcam.mov"}},
        {"the image links to a secret outside",
         [&] { link(outside() / "secret.txt", p / "wall.png"); },
         "TamrixError: Failed to save project: \"wall.png\" is a link to a file outside the project",
         {"recording.mov", "webcam.mov"}},
        {"the image is a FIFO",
         [&] { makeFifo(p / "wall.png"); },
         "TamrixError: Failed to save project: \"wall.png\" is not a regular file",
         {"recording.mov", "webcam.mov"}},
        {"the recording links to a movie outside",
         [&] { link(outside() / "movie.mov", p / "recording.mov"); },
         "TamrixError: Failed to save project: \"recording.mov\" is a link to a file outside the project",
         {}},
        {"the recording is a FIFO",
         [&] { makeFifo(p / "recording.mov"); },
         "TamrixError: Failed to save project: \"recording.mov\" is not a regular file",
         {}},
        // The webcam movie never fails a save; an unfit one is left out.
        {"the webcam movie links outside",
         [&] { link(outside() / "movie.mov", p / "webcam.mov"); },
         "opened",
         {"project.json", "recording.mov", "wall.png"}},
        {"the webcam movie is a FIFO",
         [&] { makeFifo(p / "webcam.mov"); },
         "opened",
         {"project.json", "recording.mov", "wall.png"}},
        {"the recording links to a movie inside",
         [&] {
             fs::rename(p / "recording.mov", p / "take.mov");
             link("take.mov", p / "recording.mov");
         },
         "opened",
         {"project.json", "recording.mov", "wall.png", "webcam.mov"}},
    };
    for (const auto& c : cases) {
        makePackage();
        EXPECT_EQ(openTamperAndSaveAs(c.tamper), c.expected) << c.name;
        std::vector<std::string> names;
        if (fs::exists(saved()))
            for (const auto& entry : fs::directory_iterator(saved()))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.savedFiles) << c.name;
        // What was saved is the package's own content, as regular files.
        if (fs::exists(saved() / "recording.mov")) {
            EXPECT_FALSE(fs::is_symlink(saved() / "recording.mov")) << c.name;
            EXPECT_EQ(test::readFile(saved() / "recording.mov"), "screen movie") << c.name;
        }
    }
}

TEST_F(HostilePackageTest, SavingOverAPackageWithLinksReplacesThemWithFiles) {
    // The folder saved into was received too: its entries are links out, one of them to the very
    // recording being saved.
    fs::create_directories(saved());
    link(outside() / "secret.txt", saved() / "project.json");
    link(recordingFolder() / "recording.mov", saved() / "recording.mov");
    link(outside() / "secret.txt", saved() / "wall.png");
    AppState state;
    applyProject(state, package(), readProjectPackage(package()));
    ScriptedPanels to;
    to.saveAnswer = saved();
    EXPECT_EQ(outcome([&] { saveProjectAs(state, to); }), "opened");
    for (const char* name : {"project.json", "recording.mov", "wall.png"})
        EXPECT_FALSE(fs::is_symlink(saved() / name)) << name;
    EXPECT_EQ(test::readFile(saved() / "recording.mov"), "screen movie");
    EXPECT_EQ(test::readFile(saved() / "wall.png"), "png bytes");
    EXPECT_EQ(test::readFile(outside() / "secret.txt"), "not for the package");
    EXPECT_EQ(outcome([&] { readProjectPackage(saved()); }), "opened");
}

TEST_F(HostilePackageTest, FilesOutsideAnyPackageNeedOnlyBeRegular) {
    // A picture the user picked may well be a link; a recording folder's movie must be a file.
    AppState state;
    applyProject(state, package(), readProjectPackage(package()));
    test::writeFile(root() / "Photos" / "real.png", "linked png");
    link(root() / "Photos" / "real.png", outside() / "Pictures" / "linked.png");
    state.setBackgroundType(makeCustomBackground(outside() / "Pictures" / "linked.png"));
    makeFifo(recordingFolder() / "recording.mov");
    state.setRecordingURL(recordingFolder() / "recording.mov");
    ScriptedPanels to;
    to.saveAnswer = saved();
    EXPECT_EQ(outcome([&] { saveProjectAs(state, to); }),
              "TamrixError: Failed to save project: \"recording.mov\" is not a regular file");

    test::writeFile(root() / "new" / "recording.mov", "another movie");
    state.setRecordingURL(root() / "new" / "recording.mov");
    EXPECT_EQ(outcome([&] { saveProjectAs(state, to); }), "opened");
    EXPECT_EQ(test::readFile(saved() / "linked.png"), "linked png");

    // A plain Save refuses a special file as the image too, instead of waiting on it.
    fs::remove(outside() / "Pictures" / "linked.png");
    makeFifo(outside() / "Pictures" / "linked.png");
    fs::remove(saved() / "linked.png");
    EXPECT_EQ(outcome([&] { writeProjectFile(state, saved()); }),
              "TamrixError: Failed to save project: \"linked.png\" is not a regular file");
}

} // namespace
} // namespace tamrix
