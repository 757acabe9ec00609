#include "recording/EditorContainer.h"

#include "model/AppState.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tamrix {

EditorContainer::EditorContainer(AppState& appState, Factory factory, Commands commands, QWidget* parent)
    : QWidget(parent), appState_(appState), factory_(std::move(factory)), commands_(std::move(commands)) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    placeholder_ = new QLabel("No recording available");
    placeholder_->setAlignment(Qt::AlignCenter);
    layout_->addWidget(placeholder_);
    connect(&appState, &AppState::recordingURLChanged, this, &EditorContainer::scheduleUpdate);
    connect(&appState, &AppState::metadataChanged, this, &EditorContainer::scheduleUpdate);
    update();
}

// The recording's file and its metadata are written one after the other (a project opens, a
// recording ends); the editor is built once the whole burst has landed, never from half of it.
void EditorContainer::scheduleUpdate() {
    if (updatePending_) return;
    updatePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            updatePending_ = false;
            update();
        },
        Qt::QueuedConnection);
}

void EditorContainer::update() {
    const auto& url = appState_.recordingURL();
    const auto& metadata = appState_.metadata();
    if (!url || !metadata) {
        if (editor_) editor_->deleteLater();
        editor_ = nullptr;
        editorURL_.reset();
        placeholder_->show();
        return;
    }
    if (editor_ && editorURL_ == url) return;
    if (editor_) {
        layout_->removeWidget(editor_);
        editor_->hide();
        editor_->deleteLater();
    }
    EditorInputs inputs{*url,
                        *metadata,
                        appState_,
                        commands_.exportRecording,
                        commands_.startNewRecording,
                        commands_.saveProject,
                        commands_.loadProject};
    editor_ = factory_(inputs);
    editorURL_ = url;
    placeholder_->hide();
    layout_->addWidget(editor_);
}

} // namespace tamrix
