#include "model/ProjectPackage.h"

#include "model/AppState.h"
#include "model/FileError.h"
#include "model/JsonError.h"
#include "model/RegularFile.h"
#include "model/TamrixError.h"

#include <QUuid>
#include <cerrno>
#include <new>
#include <system_error>

namespace tamrix {

namespace fs = std::filesystem;

namespace {

constexpr const char* projectFileName = "project.json";
constexpr const char* recordingFileName = "recording.mov";
constexpr const char* webcamFileName = "webcam.mov";

// The destination already is the source's file (the same path or a hard link of it). A link
// there does not count: whatever it leads to, it is replaced by the file itself.
bool isInPlace(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    return !fs::is_symlink(fs::symlink_status(destination, error)) &&
           fs::equivalent(source, destination, error) && !error;
}

// A package may come from someone else: whatever stands under a file's name is checked before
// it is read, linked or copied.
enum class Purpose { open, save };

TamrixError refusal(Purpose purpose, std::string detail) {
    return purpose == Purpose::open ? TamrixError::projectOpenFailed(std::move(detail))
                                    : TamrixError::projectSaveFailed(std::move(detail));
}

FileError unreadable(const fs::path& path, std::error_code error) {
    return FileError("Could not read " + quotedFileName(path), error);
}

// Both paths are canonical.
bool liesInside(const fs::path& file, const fs::path& folder) {
    const fs::path relative = file.lexically_relative(folder);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// The regular file that the entry of a package stands for: the entry itself, or where its
// symbolic links lead, which must be inside the package. None when there is no such file.
std::optional<fs::path> packageEntryFile(const fs::path& packageURL, const fs::path& entry, Purpose purpose) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(entry, error);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (error) throw unreadable(entry, error);
    fs::path file = entry;
    if (fs::is_symlink(status)) {
        const fs::path package = fs::canonical(packageURL, error);
        if (error) throw unreadable(packageURL, error);
        // Link by link, so that a link to nothing is judged by where it points, too.
        for (int hops = 0; fs::is_symlink(fs::symlink_status(file, error)); ++hops) {
            const fs::path target = fs::read_symlink(file, error);
            if (!error && hops == 40) error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
            if (error) throw unreadable(entry, error);
            file = fs::weakly_canonical(target.is_absolute() ? target : file.parent_path() / target, error);
            if (error) throw unreadable(entry, error);
        }
        if (!liesInside(file, package))
            throw refusal(purpose, quotedFileName(entry) + " is a link to a file outside the project");
    }
    const fs::file_status target = fs::status(file, error);
    if (target.type() == fs::file_type::not_found) return std::nullopt;
    if (error) throw unreadable(entry, error);
    if (!fs::is_regular_file(target))
        throw refusal(purpose, quotedFileName(entry) + " is not a regular file");
    return file;
}

// The file that Save As may link or copy for `source`: a file of a package (the one the project
// came from) only as packageEntryFile allows, any other only when it is a regular file. None when
// it does not exist.
std::optional<fs::path> saveSource(const fs::path& source) {
    const fs::path folder = source.parent_path();
    if (folder.extension() == projectPackageExtension) return packageEntryFile(folder, source, Purpose::save);
    std::error_code error;
    const fs::file_status status = fs::status(source, error);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (error) throw unreadable(source, error);
    if (!fs::is_regular_file(status))
        throw refusal(Purpose::save, quotedFileName(source) + " is not a regular file");
    return source;
}

fs::path temporarySibling(const fs::path& destination) {
    return destination.parent_path() / ("." + destination.filename().string() + "." +
                                        QUuid::createUuid().toString(QUuid::Id128).toStdString() + ".tmp");
}

// Moves a finished temporary file over the destination, so that a failure anywhere before
// leaves the old destination untouched.
void replaceWith(const fs::path& temporary, const fs::path& destination, const std::string& action) {
    std::error_code error;
    fs::rename(temporary, destination, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw FileError(action, error);
    }
}

void copyReplacing(const fs::path& source, const fs::path& destination, const std::string& action) {
    const fs::path temporary = temporarySibling(destination);
    std::error_code error;
    fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw FileError(action, error);
    }
    replaceWith(temporary, destination, action);
}

// Hard-links the source to the destination, replacing what is there. A hard link cannot leave
// its file system, and the temporary folder often is a file system of its own (tmpfs): then the
// movie is copied instead.
void linkReplacing(const fs::path& source, const fs::path& destination, const std::string& action) {
    if (isInPlace(source, destination)) return;
    const fs::path temporary = temporarySibling(destination);
    std::error_code error;
    fs::create_hard_link(source, temporary, error);
    if (error == std::errc::cross_device_link) {
        copyReplacing(source, destination, action);
        return;
    }
    if (error) throw FileError(action, error);
    replaceWith(temporary, destination, action);
}

std::string intoPackage(const fs::path& file, const fs::path& packageURL) {
    return quotedFileName(file) + " into " + quotedFileName(packageURL);
}

enum class ImageCopy { required, whenAvailable };

// A custom background image goes into the package under its own file name. When the image is
// already that file, nothing is done. A plain Save skips an image that no longer exists.
void copyCustomImage(const AppState& state, const fs::path& packageURL, ImageCopy mode) {
    const BackgroundImageSource* image = customBackgroundImage(state.backgroundSettings());
    if (!image) return;
    const fs::path destination = packageURL / image->url.filename();
    if (isInPlace(image->url, destination)) return;
    const std::optional<fs::path> source = saveSource(image->url);
    if (!source && mode == ImageCopy::whenAvailable) return;
    copyReplacing(source.value_or(image->url), destination,
                  "Could not copy " + intoPackage(image->url, packageURL));
}

// "project.json" of the current state; nothing is written when this fails.
std::string encodedProject(const AppState& state) {
    if (!state.metadata()) throw TamrixError::projectSaveFailed("No recording metadata available");
    return encodeProjectJson(makeProjectData(state));
}

fs::path withPackageExtension(fs::path location) {
    if (location.extension() != projectPackageExtension) location += std::string(projectPackageExtension);
    return location;
}

void createPackageFolder(const fs::path& packageURL) {
    const std::string action = "Could not create the project " + quotedFileName(packageURL);
    std::error_code error;
    fs::create_directories(packageURL, error);
    if (error) throw FileError(action, error);
    if (!fs::is_directory(packageURL, error))
        throw FileError(action, std::make_error_code(std::errc::not_a_directory));
}

} // namespace

ProjectData readProjectPackage(const fs::path& packageURL) {
    const fs::path projectFile = packageURL / projectFileName;
    try {
        const std::optional<fs::path> file = packageEntryFile(packageURL, projectFile, Purpose::open);
        if (!file) throw unreadable(projectFile, std::make_error_code(std::errc::no_such_file_or_directory));
        ProjectData data =
            decodeProjectJson(RegularFile(*file, RegularFile::Links::refuse).readAll(maxJsonFileBytes));
        // The movies and the image are opened later by whoever shows them; what the package holds
        // under their names is checked now, so that nothing from outside it is handed on.
        packageEntryFile(packageURL, packageURL / recordingFileName, Purpose::open);
        packageEntryFile(packageURL, packageURL / webcamFileName, Purpose::open);
        if (const BackgroundImageSource* image = customBackgroundImage(data.backgroundSettings))
            packageEntryFile(packageURL, packageURL / image->url.filename(), Purpose::open);
        return data;
    } catch (const FileError&) {
        throw;
    } catch (const JsonDecodeError&) {
        throw;
    } catch (const TamrixError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw unreadable(projectFile, std::make_error_code(std::errc::not_enough_memory));
    } catch (const std::exception& error) {
        throw TamrixError::projectOpenFailed(error.what());
    }
}

std::optional<OpenedProject> openProject(ProjectFilePanels& panels) {
    const std::optional<fs::path> packageURL = panels.chooseProjectToOpen();
    if (!packageURL) return std::nullopt;
    return OpenedProject{*packageURL, readProjectPackage(*packageURL)};
}

void applyProject(AppState& state, const fs::path& packageURL, const ProjectData& data) {
    state.setRecordingURL(packageURL / recordingFileName);
    state.setMetadata(data.metadata);
    state.setEditableClickEvents(data.editableClickEvents);
    state.setSegments(data.segments);
    state.setBackgroundSettings(data.backgroundSettings);
    state.setCanvasAspectRatio(data.canvasAspectRatio);
    state.setCursorScale(data.cursorScale);
    state.setWebcamPosition(data.webcamPosition);
    state.setWebcamSize(data.webcamSize);
    state.setRecordingName(data.recordingName);
    state.setProjectURL(packageURL);
    if (const BackgroundImageSource* image = customBackgroundImage(state.backgroundSettings())) {
        BackgroundImageSource inPackage = *image;
        inPackage.url = packageURL / image->url.filename();
        inPackage.thumbnailURL.reset();
        state.setBackgroundType(inPackage);
    }
    state.setPhase(AppPhase::previewing());
}

ProjectData makeProjectData(const AppState& state) {
    ProjectData data;
    data.version = 1;
    data.recordingName = state.recordingName();
    if (state.metadata()) data.metadata = *state.metadata();
    data.editableClickEvents = state.editableClickEvents();
    data.segments = state.segments();
    data.backgroundSettings = state.backgroundSettings();
    data.canvasAspectRatio = state.canvasAspectRatio();
    data.cursorScale = state.cursorScale();
    data.webcamPosition = state.webcamPosition();
    data.webcamSize = state.webcamSize();
    return data;
}

void writeProjectFile(const AppState& state, const fs::path& packageURL) {
    const std::string bytes = encodedProject(state);
    copyCustomImage(state, packageURL, ImageCopy::whenAvailable);
    writeFileReplacing(packageURL / projectFileName, bytes);
}

void saveProjectAs(AppState& state, ProjectFilePanels& panels) {
    const std::optional<fs::path> location =
        panels.chooseSaveLocation(state.recordingName() + std::string(projectPackageExtension));
    if (!location) return;
    const fs::path packageURL = withPackageExtension(*location);
    createPackageFolder(packageURL);

    if (const std::optional<fs::path> recording = state.recordingURL()) {
        const fs::path destination = packageURL / recordingFileName;
        // A missing recording is left to the link, which reports it.
        linkReplacing(saveSource(*recording).value_or(*recording), destination,
                      "Could not link " + intoPackage(*recording, packageURL));
        if (state.metadata() && state.metadata()->hasWebcam) {
            // The webcam movie is optional to the editor: a failure here does not fail the save.
            // A webcam movie left from an earlier project in this package must not stay either.
            const fs::path webcam = recording->parent_path() / webcamFileName;
            bool linked = false;
            try {
                if (const std::optional<fs::path> source = saveSource(webcam)) {
                    linkReplacing(*source, packageURL / webcamFileName, "Could not link the webcam movie");
                    linked = true;
                }
            } catch (const std::exception&) {
            }
            if (!linked) {
                std::error_code ignored;
                fs::remove(packageURL / webcamFileName, ignored);
            }
        }
        state.setRecordingURL(destination);
    }

    copyCustomImage(state, packageURL, ImageCopy::required);
    writeFileReplacing(packageURL / projectFileName, encodedProject(state));
    state.setProjectURL(packageURL);
}

} // namespace tamrix
