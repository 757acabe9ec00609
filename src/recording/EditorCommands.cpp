#include "recording/EditorCommands.h"

#include "model/AppState.h"
#include "model/ProjectPackage.h"
#include "model/TamrixError.h"
#include "recording/ExportPanel.h"
#include "recording/MainThreadDelivery.h"

#include <system_error>

namespace tamrix {

EditorCommands::EditorCommands(AppState& appState, ProjectFilePanels& projectPanels, ExportPanel& exportPanel,
                               Reveal reveal, ExportRunners runners, QObject* parent)
    : QObject(parent), appState_(appState), projectPanels_(projectPanels), exportPanel_(exportPanel),
      reveal_(std::move(reveal)), runners_(std::move(runners)) {
    worker_.setMaxThreadCount(1);
}

EditorCommands::~EditorCommands() {
    worker_.waitForDone();
}

void EditorCommands::startNewRecording() {
    if (exporting_ || appState_.phase().isExporting()) return;
    appState_.resetForNewRecording();
}

void EditorCommands::saveProject() {
    try {
        if (appState_.projectURL())
            writeProjectFile(appState_, *appState_.projectURL());
        else
            saveProjectAs(appState_, projectPanels_);
    } catch (const std::exception& e) {
        appState_.presentError(TamrixError::wrapping(TamrixError::Kind::projectSaveFailed, e));
    }
}

void EditorCommands::loadProject() {
    try {
        std::optional<OpenedProject> opened = openProject(projectPanels_);
        if (!opened) return;
        applyProject(appState_, opened->packageURL, opened->data);
    } catch (const std::exception& e) {
        appState_.presentError(TamrixError::projectOpenFailed(e.what()));
    }
}

void EditorCommands::exportRecording(ExportFormat format, VideoExporter::ExportResolution resolution) {
    if (exporting_ || !appState_.recordingURL() || !appState_.metadata()) return;
    const std::string proposed = appState_.recordingName() + "." + std::string(fileExtension(format));
    std::optional<std::filesystem::path> location = exportPanel_.chooseExportLocation(format, proposed);
    if (!location) return;
    appState_.setPhase(AppPhase::exporting(0));

    // The edits as they are now; the look is read as the task starts, right after.
    const std::filesystem::path videoURL = *appState_.recordingURL();
    const RecordingMetadata metadata = *appState_.metadata();
    const std::vector<TimelineSegment> segments = appState_.segments();
    const std::vector<ClickEvent> clicks = appState_.editableClickEvents();
    const std::filesystem::path to = *location;
    exporting_ = true;
    discard_->store(false);

    const MainExecutor onMain = mainExecutorFor(this);
    std::function<void()> job;
    if (format == ExportFormat::gif) {
        GIFExporter::Request request{videoURL,
                                     to,
                                     metadata,
                                     appState_.backgroundSettings(),
                                     appState_.canvasAspectRatio(),
                                     segments,
                                     clicks,
                                     appState_.webcamPosition(),
                                     appState_.webcamSize(),
                                     metadata.cursorPositions,
                                     appState_.cursorScale(),
                                     {}};
        job = [this, request, onMain] {
            // The routine ends the export in the state itself, through onMain.
            runners_.gif(request, appState_, onMain, reveal_);
        };
    } else {
        VideoExporter::Request request;
        request.videoURL = videoURL;
        request.to = to;
        request.metadata = metadata;
        request.resolution = resolution;
        request.backgroundSettings = appState_.backgroundSettings();
        request.canvasAspectRatio = appState_.canvasAspectRatio();
        request.segments = segments;
        request.clickEvents = clicks;
        request.webcamPosition = appState_.webcamPosition();
        request.webcamSize = appState_.webcamSize();
        request.cursorPositions = metadata.cursorPositions;
        request.cursorScale = appState_.cursorScale();
        job = [this, request, onMain, to] {
            try {
                runners_.video(request, onMain, [this](double progress) {
                    appState_.setPhase(AppPhase::exporting(progress));
                });
                onMain([this, to] {
                    appState_.setPhase(AppPhase::previewing());
                    reveal_(to);
                });
            } catch (const std::exception& e) {
                TamrixError error = TamrixError::wrapping(TamrixError::Kind::exportFailed, e);
                onMain([this, error] {
                    appState_.presentError(error);
                    appState_.setPhase(AppPhase::previewing());
                });
            }
        };
    }
    worker_.start([this, job, onMain, to, discard = discard_] {
        if (!discard->load()) job();
        if (discard->load()) {
            // Quit during the export: the finished file is not wanted either.
            std::error_code ignored;
            std::filesystem::remove(to, ignored);
            return;
        }
        onMain([this] {
            exporting_ = false;
            emit exportFinished();
        });
    });
}

void EditorCommands::discardExport() {
    discard_->store(true);
}

} // namespace tamrix
