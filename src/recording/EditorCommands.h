#pragma once

#include "render/ExportFormat.h"
#include "render/GIFExporter.h"
#include "render/VideoExporter.h"

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

namespace tamrix {

class AppState;
class ExportPanel;
class ProjectFilePanels;

// The exporters the commands run; tests put their own in.
struct ExportRunners {
    std::function<void(const VideoExporter::Request&, const MainExecutor&,
                       const std::function<void(double)>&)>
        video = &VideoExporter::exportVideo;
    std::function<void(const GIFExporter::Request&, AppState&, const MainExecutor&,
                       const GIFExporter::RevealFile&)>
        gif = &GIFExporter::exportGIF;
};

// New recording, save, open and export, as the editor and the capture bar call them. Exports run on a
// worker of their own and report into the phase on the main thread.
class EditorCommands : public QObject {
    Q_OBJECT

  public:
    using Reveal = std::function<void(const std::filesystem::path&)>;

    EditorCommands(AppState& appState, ProjectFilePanels& projectPanels, ExportPanel& exportPanel,
                   Reveal reveal, ExportRunners runners = {}, QObject* parent = nullptr);
    // Waits for a running export.
    ~EditorCommands() override;

    // Does nothing while an export runs: its later progress would hide the new recording's bar.
    void startNewRecording();
    void saveProject();
    void loadProject();
    void exportRecording(ExportFormat format, VideoExporter::ExportResolution resolution);

    bool isExporting() const { return exporting_; }
    // The user quits during an export: nothing of it may stay on disk, and it reports nothing more.
    void discardExport();

  signals:
    void exportFinished();

  private:
    AppState& appState_;
    ProjectFilePanels& projectPanels_;
    ExportPanel& exportPanel_;
    Reveal reveal_;
    ExportRunners runners_;
    bool exporting_ = false;
    std::shared_ptr<std::atomic<bool>> discard_ = std::make_shared<std::atomic<bool>>(false);
    QThreadPool worker_;
};

} // namespace tamrix
