#include "model/ProjectPackage.h"

#include "ScriptedPanels.h"
#include "TestSupport.h"
#include "model/AppState.h"
#include "model/BuiltInBackgrounds.h"
#include "model/FileError.h"
#include "model/JsonError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace tamrix {
namespace {

namespace fs = std::filesystem;

using test::ScriptedPanels;

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A finished recording in its temporary folder and an edited state around it.
class ProjectPackageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const std::string_view base : builtInBackgroundBaseNames) {
            test::writeFile(backgrounds() / (std::string(base) + ".jpeg"), "jpeg");
            test::writeFile(backgrounds() / "Thumbnails" / (std::string(base) + ".jpg"), "jpg");
        }
        setBackgroundResourceFolderForTesting(backgrounds());
        test::writeFile(recording(), "screen movie");
    }
    void TearDown() override { setBackgroundResourceFolderForTesting({}); }

    fs::path root() const { return dir_.path(); }
    fs::path backgrounds() const { return root() / "resources" / "Backgrounds"; }
    fs::path recording() const { return root() / "tmp" / "Tamrix" / "ABC" / "recording.mov"; }
    fs::path webcam() const { return recording().parent_path() / "webcam.mov"; }

    // A state after a recording and some editing.
    void fillState(AppState& state, bool withWebcam) {
        RecordingMetadata metadata;
        metadata.endTime = 12.5;
        metadata.captureRect = {0, 0, 1280, 800};
        metadata.displayID = 3;
        metadata.displayScaleFactor = 2;
        metadata.cursorPositions = {{1, 1, 0}, {2, 3, 12.5}};
        metadata.clickEvents = {ClickEvent{}};
        metadata.hasSystemAudio = true;
        metadata.hasWebcam = withWebcam;
        if (withWebcam) test::writeFile(webcam(), "camera movie");
        ClickEvent zoom;
        zoom.timestamp = 3;
        zoom.zoomLevel = 2.4;
        state.setRecordingURL(recording());
        state.setMetadata(metadata);
        state.setEditableClickEvents({zoom});
        state.setSegments({{Uuid::random(), 0, 0.25, 1}, {Uuid::random(), 0.5, 1, 1.5}});
        state.setBackgroundSettings({builtInBackgrounds()[4], 0.12, 20});
        state.setCanvasAspectRatio(CanvasAspectRatio::ratio4x3);
        state.setCursorScale(2.5);
        state.setWebcamPosition(WebcamPosition::topRight);
        state.setWebcamSize(0.35);
        state.setRecordingName("Demo");
        state.setPhase(AppPhase::previewing());
    }

    fs::path customImage() {
        const fs::path image = root() / "Pictures" / "my_wall-paper.png";
        test::writeFile(image, "png bytes");
        return image;
    }

    ScriptedPanels panels;

  private:
    test::TempDir dir_;
};

TEST_F(ProjectPackageTest, SaveAsThenOpenRestoresEveryField) {
    AppState saved;
    fillState(saved, true);
    panels.saveAnswer = root() / "Projects" / "Demo.tamrix";
    saveProjectAs(saved, panels);

    const fs::path package = root() / "Projects" / "Demo.tamrix";
    EXPECT_EQ(panels.proposedNames, std::vector<std::string>{"Demo.tamrix"});
    EXPECT_EQ(entries(package), (std::vector<std::string>{"project.json", "recording.mov", "webcam.mov"}));
    // The movies are hard links, not copies.
    EXPECT_TRUE(fs::equivalent(package / "recording.mov", recording()));
    EXPECT_TRUE(fs::equivalent(package / "webcam.mov", webcam()));
    EXPECT_EQ(saved.recordingURL(), package / "recording.mov");
    EXPECT_EQ(saved.projectURL(), package);

    panels.openAnswer = package;
    const std::optional<OpenedProject> opened = openProject(panels);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->packageURL, package);
    AppState state;
    const Uuid selected = Uuid::random();
    state.setSelectedClickID(selected);
    applyProject(state, opened->packageURL, opened->data);

    EXPECT_EQ(state.recordingName(), "Demo");
    EXPECT_EQ(state.metadata(), saved.metadata());
    EXPECT_EQ(state.editableClickEvents(), saved.editableClickEvents());
    EXPECT_EQ(state.segments(), saved.segments());
    EXPECT_EQ(state.backgroundSettings(), saved.backgroundSettings());
    EXPECT_EQ(state.canvasAspectRatio(), CanvasAspectRatio::ratio4x3);
    EXPECT_EQ(state.cursorScale(), 2.5);
    EXPECT_EQ(state.webcamPosition(), WebcamPosition::topRight);
    EXPECT_EQ(state.webcamSize(), 0.35);
    EXPECT_EQ(state.recordingURL(), package / "recording.mov");
    EXPECT_EQ(state.projectURL(), package);
    EXPECT_EQ(state.phase(), AppPhase::previewing());
    EXPECT_EQ(state.selectedClickID(), selected);
}

TEST_F(ProjectPackageTest, WithoutWebcamOnlyTheRecordingIsLinked) {
    AppState state;
    fillState(state, false);
    test::writeFile(webcam(), "a camera movie of another recording");
    panels.saveAnswer = root() / "Plain";
    saveProjectAs(state, panels);
    // A location typed without the extension still becomes a package.
    EXPECT_EQ(entries(root() / "Plain.tamrix"), (std::vector<std::string>{"project.json", "recording.mov"}));
    EXPECT_EQ(state.projectURL(), root() / "Plain.tamrix");
}

TEST_F(ProjectPackageTest, AMissingWebcamMovieDoesNotFailTheSaveNorLeaveAnOldOne) {
    AppState state;
    fillState(state, true);
    fs::remove(webcam());
    const fs::path package = root() / "Reused.tamrix";
    test::writeFile(package / "webcam.mov", "the camera of another recording");
    panels.saveAnswer = package;
    saveProjectAs(state, panels);
    EXPECT_EQ(entries(package), (std::vector<std::string>{"project.json", "recording.mov"}));
    EXPECT_EQ(state.projectURL(), package);
}

TEST_F(ProjectPackageTest, CustomBackgroundIsCopiedAndOpensFromThePackage) {
    AppState state;
    fillState(state, false);
    const fs::path image = customImage();
    state.setBackgroundType(makeCustomBackground(image));
    panels.saveAnswer = root() / "Custom.tamrix";
    saveProjectAs(state, panels);

    const fs::path package = root() / "Custom.tamrix";
    EXPECT_EQ(test::readFile(package / "my_wall-paper.png"), "png bytes");
    EXPECT_FALSE(fs::equivalent(package / "my_wall-paper.png", image));
    // The state still names the image where the user picked it.
    EXPECT_EQ(std::get<BackgroundImageSource>(state.backgroundSettings().type).url, image);

    AppState opened;
    {
        const ProjectData data = readProjectPackage(package);
        applyProject(opened, package, data);
    }
    const auto& background = std::get<BackgroundImageSource>(opened.backgroundSettings().type);
    EXPECT_EQ(background.url, package / "my_wall-paper.png");
    EXPECT_EQ(background.name, "my wall paper");
    EXPECT_FALSE(background.thumbnailURL);
    EXPECT_FALSE(background.isBuiltIn);
}

TEST_F(ProjectPackageTest, PlainSaveCopiesAnImageChosenAfterTheFirstSave) {
    AppState state;
    fillState(state, false);
    panels.saveAnswer = root() / "Later.tamrix";
    saveProjectAs(state, panels);
    state.setBackgroundType(makeCustomBackground(customImage()));
    writeProjectFile(state, *state.projectURL());
    EXPECT_EQ(test::readFile(root() / "Later.tamrix" / "my_wall-paper.png"), "png bytes");

    // Once the project is opened the image is its own copy, and saving again keeps it.
    AppState reopened;
    applyProject(reopened, root() / "Later.tamrix", readProjectPackage(root() / "Later.tamrix"));
    writeProjectFile(reopened, root() / "Later.tamrix");
    EXPECT_EQ(test::readFile(root() / "Later.tamrix" / "my_wall-paper.png"), "png bytes");
}

TEST_F(ProjectPackageTest, SavingIntoItsOwnPackageLosesNothing) {
    AppState state;
    fillState(state, true);
    state.setBackgroundType(makeCustomBackground(customImage()));
    panels.saveAnswer = root() / "Own.tamrix";
    saveProjectAs(state, panels);
    const fs::path package = root() / "Own.tamrix";

    // Open it, so that the recording, the webcam movie and the image all live in the package,
    // and save it as the same package again.
    AppState opened;
    applyProject(opened, package, readProjectPackage(package));
    fs::remove(recording());
    fs::remove(webcam());
    saveProjectAs(opened, panels);
    EXPECT_EQ(test::readFile(package / "recording.mov"), "screen movie");
    EXPECT_EQ(test::readFile(package / "webcam.mov"), "camera movie");
    EXPECT_EQ(test::readFile(package / "my_wall-paper.png"), "png bytes");
    EXPECT_EQ(entries(package),
              (std::vector<std::string>{"my_wall-paper.png", "project.json", "recording.mov", "webcam.mov"}));
}

TEST_F(ProjectPackageTest, CancelledPanelsChangeNothing) {
    AppState state;
    fillState(state, true);
    int notified = 0;
    for (const auto signal : {&AppState::recordingURLChanged, &AppState::projectURLChanged,
                              &AppState::metadataChanged, &AppState::phaseChanged, &AppState::errorChanged})
        QObject::connect(&state, signal, [&] { ++notified; });
    saveProjectAs(state, panels);
    EXPECT_FALSE(openProject(panels));
    EXPECT_EQ(panels.openCalls, 1);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(state.recordingURL(), recording());
    EXPECT_FALSE(state.projectURL());
    EXPECT_EQ(entries(root()), (std::vector<std::string>{"resources", "tmp"}));
}

TEST_F(ProjectPackageTest, WritingWithoutMetadataFailsBeforeWritingAnything) {
    AppState state;
    const fs::path package = root() / "Empty.tamrix";
    fs::create_directories(package);
    try {
        writeProjectFile(state, package);
        FAIL() << "wrote a project without metadata";
    } catch (const TamrixError& error) {
        EXPECT_EQ(error, TamrixError::projectSaveFailed("No recording metadata available"));
        EXPECT_EQ(TamrixError::wrapping(TamrixError::Kind::projectSaveFailed, error).errorDescription(),
                  "Failed to save project: No recording metadata available");
    }
    EXPECT_TRUE(fs::is_empty(package));
}

TEST_F(ProjectPackageTest, OpeningABrokenPackageThrowsAndChangesNothing) {
    const fs::path missing = root() / "Missing.tamrix";
    fs::create_directories(missing);
    panels.openAnswer = missing;
    try {
        openProject(panels);
        FAIL() << "opened a package without project.json";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Could not read \"project.json\": No such file or directory");
    }

    const fs::path broken = root() / "Broken.tamrix";
    test::writeFile(broken / "project.json", R"({"version": 1, "webcamPosition": "middle"})");
    panels.openAnswer = broken;
    EXPECT_THROW(openProject(panels), JsonDecodeError);
}

TEST_F(ProjectPackageTest, AFailedLinkKeepsTheOldPackageAndTheStateUnsaved) {
    AppState state;
    fillState(state, false);
    const fs::path package = root() / "Old.tamrix";
    test::writeFile(package / "recording.mov", "the old recording");
    fs::remove(recording());
    panels.saveAnswer = package;
    try {
        saveProjectAs(state, panels);
        FAIL() << "saved without its recording";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Could not link \"recording.mov\" into \"Old.tamrix\": No such file or directory");
    }
    EXPECT_EQ(test::readFile(package / "recording.mov"), "the old recording");
    EXPECT_EQ(state.recordingURL(), recording());
    EXPECT_FALSE(state.projectURL());
}

TEST_F(ProjectPackageTest, AMissingCustomImageFailsSaveAsAfterTheLink) {
    AppState state;
    fillState(state, false);
    state.setBackgroundType(makeCustomBackground(root() / "gone.png"));
    panels.saveAnswer = root() / "NoImage.tamrix";
    EXPECT_THROW(saveProjectAs(state, panels), FileError);
    // The recording was already linked in; the project stays unsaved, so Save runs Save As again.
    EXPECT_EQ(state.recordingURL(), root() / "NoImage.tamrix" / "recording.mov");
    EXPECT_FALSE(state.projectURL());
    EXPECT_FALSE(fs::exists(root() / "NoImage.tamrix" / "project.json"));
}

TEST_F(ProjectPackageTest, ASaveLocationThatIsAFileFails) {
    AppState state;
    fillState(state, false);
    test::writeFile(root() / "Taken.tamrix", "not a folder");
    panels.saveAnswer = root() / "Taken.tamrix";
    EXPECT_THROW(saveProjectAs(state, panels), FileError);
    EXPECT_EQ(test::readFile(root() / "Taken.tamrix"), "not a folder");
}

TEST_F(ProjectPackageTest, RecordingsOnAnotherFileSystemAreCopied) {
    // /dev/shm is a tmpfs; a hard link from there into the test folder cannot be made.
    struct stat shm {
    }, here{};
    if (stat("/dev/shm", &shm) != 0 || stat(root().c_str(), &here) != 0 || shm.st_dev == here.st_dev)
        GTEST_SKIP() << "no second file system to save across";
    test::TempDir elsewhere;
    const fs::path folder = fs::path("/dev/shm") / elsewhere.path().filename();
    test::writeFile(folder / "recording.mov", "screen movie on tmpfs");
    AppState state;
    fillState(state, false);
    state.setRecordingURL(folder / "recording.mov");
    panels.saveAnswer = root() / "Across.tamrix";
    saveProjectAs(state, panels);
    fs::remove_all(folder);
    EXPECT_EQ(test::readFile(root() / "Across.tamrix" / "recording.mov"), "screen movie on tmpfs");
}

TEST_F(ProjectPackageTest, ProjectJsonIsReplacedWithoutLeftovers) {
    AppState state;
    fillState(state, false);
    panels.saveAnswer = root() / "Again.tamrix";
    saveProjectAs(state, panels);
    state.setRecordingName("Renamed");
    writeProjectFile(state, root() / "Again.tamrix");
    EXPECT_EQ(
        nlohmann::json::parse(test::readFile(root() / "Again.tamrix" / "project.json"))["recordingName"],
        "Renamed");
    EXPECT_EQ(entries(root() / "Again.tamrix"), (std::vector<std::string>{"project.json", "recording.mov"}));
}

} // namespace
} // namespace tamrix
