#pragma once

// RecordingMetadata comes with the exporter: moc, given the system include folders here, fails on
// <concepts> when the model header is read first.
#include "render/ExportFormat.h"
#include "render/VideoExporter.h"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace tamrix {

class AppState;

// What an editor is built from: the recording, the state and the four commands it hands back.
struct EditorInputs {
    std::filesystem::path videoURL;
    RecordingMetadata metadata;
    AppState& appState;
    std::function<void(ExportFormat, VideoExporter::ExportResolution)> onExport;
    std::function<void()> onNewRecording;
    std::function<void()> onSave;
    std::function<void()> onOpenProject;
};

// The editor page of the main window. The editor belongs to one recording file: a new file builds a
// new editor, anything else (export progress, a metadata write) keeps it.
class EditorContainer : public QWidget {
    Q_OBJECT

  public:
    using Factory = std::function<QWidget*(const EditorInputs&)>;
    struct Commands {
        std::function<void(ExportFormat, VideoExporter::ExportResolution)> exportRecording;
        std::function<void()> startNewRecording;
        std::function<void()> saveProject;
        std::function<void()> loadProject;
    };

    EditorContainer(AppState& appState, Factory factory, Commands commands, QWidget* parent = nullptr);

    // The editor now shown, or none with the placeholder.
    QWidget* editor() const { return editor_; }
    QLabel* placeholder() const { return placeholder_; }

  private:
    void scheduleUpdate();
    void update();

    AppState& appState_;
    Factory factory_;
    Commands commands_;
    QVBoxLayout* layout_;
    QLabel* placeholder_;
    QWidget* editor_ = nullptr;
    std::optional<std::filesystem::path> editorURL_;
    bool updatePending_ = false;
};

} // namespace tamrix
