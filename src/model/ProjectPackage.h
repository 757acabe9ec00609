#pragma once

#include "model/ProjectData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tamrix {

class AppState;

// A project package is a folder "<name>.tamrix" holding "project.json", hard links to the
// recording's movies and a copy of a custom background image.
inline constexpr std::string_view projectPackageExtension = ".tamrix";
// The type identifier of a package.
inline constexpr std::string_view projectContentType = "com.tamrix.project";

// The open and save panels of the project commands. The editor supplies the desktop's file
// dialogs; tests supply their own answers.
class ProjectFilePanels {
  public:
    virtual ~ProjectFilePanels() = default;
    // The package folder to open, or none when the user cancels.
    virtual std::optional<std::filesystem::path> chooseProjectToOpen() = 0;
    // Where to save a package, proposing `proposedName` ("<recording name>.tamrix"); none when
    // the user cancels.
    virtual std::optional<std::filesystem::path> chooseSaveLocation(const std::string& proposedName) = 0;
};

struct OpenedProject {
    std::filesystem::path packageURL;
    ProjectData data;
};

// Asks for a package and reads it; none when the user cancels. Throws FileError,
// JsonDecodeError or TamrixError::projectOpenFailed; nothing has changed then.
std::optional<OpenedProject> openProject(ProjectFilePanels& panels);
// Reads "project.json" of a package. Its files must be regular files inside the package:
// "project.json", the movies or the custom image as anything else (a FIFO, a device, a link
// that leads out of the package) are refused with TamrixError::projectOpenFailed naming them.
ProjectData readProjectPackage(const std::filesystem::path& packageURL);

// Puts an opened project into the state and switches to the editor. The recording becomes the
// package's "recording.mov" and a custom background image the copy inside the package; neither
// has to exist yet.
void applyProject(AppState& state, const std::filesystem::path& packageURL, const ProjectData& data);

// The project data of the current state, as "project.json" holds it.
ProjectData makeProjectData(const AppState& state);

// Writes "project.json" into an existing package folder, first copying a custom background
// image into the package when it is not there yet. Throws TamrixError::projectSaveFailed when
// there is no recording metadata, else JsonEncodeError or FileError.
void writeProjectFile(const AppState& state, const std::filesystem::path& packageURL);

// Asks where to save and writes a whole package there: links the movies, copies a custom
// background image, writes "project.json" and remembers the package. A cancelled panel does
// nothing. A file that already is its own destination is kept as it is. Only regular files are
// linked or copied, and from a package only those inside it (TamrixError::projectSaveFailed
// otherwise). Throws on failure.
void saveProjectAs(AppState& state, ProjectFilePanels& panels);

} // namespace tamrix
