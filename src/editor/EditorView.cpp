#include "editor/EditorView.h"

#include "editor/EditorKeyboardHandler.h"
#include "editor/EditorSidebar.h"
#include "editor/EditorTheme.h"
#include "editor/EditorToolbar.h"
#include "editor/ExportPopover.h"
#include "editor/MediaPreviewPlayer.h"
#include "editor/TimelineBarsGroup.h"
#include "editor/TransportControls.h"
#include "editor/VideoPreviewArea.h"
#include "platform/media/Asset.h"
#include "platform/media/FileAsset.h"
#include "platform/media/Player.h"
#include "platform/media/PlayerItem.h"
#include "render/GpuRenderer.h"
#include "render/SegmentComposition.h"
#include "render/ZoomCompositor.h"
#include "render/ZoomCompositorSetup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace tamrix {

namespace {

Q_LOGGING_CATEGORY(editorLogger, "com.tamrix.app.Editor", QtInfoMsg)

constexpr int previewFramesPerSecond = 30;

media::Player::Executor queuedOnMain() {
    return [](std::function<void()> task) {
        QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
    };
}

std::optional<media::AssetTrack> firstVideoTrack(const media::Asset& asset) {
    auto tracks = asset.tracks(media::MediaType::video);
    if (tracks.empty()) return std::nullopt;
    return tracks.front();
}

} // namespace

EditorView::EditorView(Inputs inputs, AudioOutputFactory makeAudioOutput, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), makeAudioOutput_(std::move(makeAudioOutput)) {
    setFocusPolicy(Qt::StrongFocus);
    setPalette(EditorTheme::palette());
    setAutoFillBackground(true);
    keys_ = std::make_unique<EditorKeyboardHandler>(inputs_.appState, timeObserver_);

    auto* screen = new QVBoxLayout(this);
    screen->setContentsMargins(0, 0, 0, 0);
    screen->setSpacing(0);
    toolbar_ = new EditorToolbar(
        inputs_.appState,
        [this] {
            if (inputs_.onNewRecording) inputs_.onNewRecording();
        },
        [this] {
            if (inputs_.onExport) inputs_.onExport(toolbar_->format(), toolbar_->resolution());
        },
        [this] {
            if (inputs_.onSave) inputs_.onSave();
        },
        [this] {
            if (inputs_.onOpenProject) inputs_.onOpenProject();
        });
    // The popover is a window of its own: it does not take the editor's colours by itself.
    toolbar_->exportPopover()->setPalette(palette());
    screen->addWidget(toolbar_);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    screen->addLayout(row, 1);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->setSpacing(0);
    previewColumn->setContentsMargins(12, 12, 0, 12);
    preview_ = new VideoPreviewArea;
    previewColumn->addWidget(preview_, 1);
    transport_ = new TransportControls(timeObserver_);
    previewColumn->addSpacing(8);
    previewColumn->addWidget(transport_);
    timeline_ = new TimelineBarsGroup(inputs_.appState, timeObserver_);
    // The group draws the playhead's grip in its own top 2 pixels.
    previewColumn->addSpacing(2);
    previewColumn->addWidget(timeline_);
    previewColumn->addSpacing(8);
    row->addLayout(previewColumn, 1);
    sidebar_ = new EditorSidebar(inputs_.appState, &timeObserver_);
    sidebar_->setRecordingFacts(std::nullopt, inputs_.metadata.endTime, inputs_.metadata.hasWebcam);
    row->addWidget(sidebar_);

    // A click on the preview or the timeline gives the keys back to the editor.
    for (QWidget* area : {static_cast<QWidget*>(preview_), static_cast<QWidget*>(timeline_)}) {
        area->setFocusPolicy(Qt::ClickFocus);
        area->setFocusProxy(this);
    }

    const AppState& state = inputs_.appState;
    seenBackground_ = state.backgroundSettings();
    seenClicks_ = state.editableClickEvents();
    seenRatio_ = state.canvasAspectRatio();
    seenSegments_ = state.segments();
    preview_->setAspectRatio(previewAspectRatio());
    watchAppState();
}

EditorView::~EditorView() {
    timeObserver_.detachPlayer();
    previewPlayer_.reset();
    player_.reset();
}

std::optional<double> EditorView::previewAspectRatio() const {
    const CanvasAspectRatio ratio = inputs_.appState.canvasAspectRatio();
    if (auto fixed = widthOverHeight(ratio)) return fixed;
    if (!videoSize_ || videoSize_->height() <= 0) return std::nullopt;
    return double(videoSize_->width()) / videoSize_->height();
}

bool EditorView::needsComposition(const AppState& appState, const RecordingMetadata& metadata) {
    return !appState.editableClickEvents().empty() ||
           !(appState.backgroundSettings() == BackgroundSettings{}) ||
           appState.canvasAspectRatio() != CanvasAspectRatio::automatic || !metadata.cursorPositions.empty();
}

void EditorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    if (setupScheduled_) return;
    setupScheduled_ = true;
    // On the next turn: the writes that brought this recording in have all landed by then.
    QMetaObject::invokeMethod(this, &EditorView::setupPlayer, Qt::QueuedConnection);
}

void EditorView::setupPlayer() {
    try {
        std::shared_ptr<media::FileAsset> asset = media::Asset::open(inputs_.videoURL);
        std::optional<media::AssetTrack> track = firstVideoTrack(*asset);
        if (!track) {
            qCWarning(editorLogger) << "The recording has no video to preview:" << inputs_.videoURL.c_str();
            return;
        }
        videoSize_ = QSize(track->naturalSize.width, track->naturalSize.height);
        item_ = std::make_shared<media::PlayerItem>(asset);
        if (needsComposition(inputs_.appState, inputs_.metadata)) {
            setComposition();
            configureFully();
        }
        player_ = std::make_shared<media::Player>(item_, queuedOnMain(),
                                                  makeAudioOutput_ ? makeAudioOutput_() : nullptr);
    } catch (const std::exception& error) {
        qCWarning(editorLogger) << "The preview cannot play the recording:" << error.what();
        item_.reset();
        player_.reset();
        return;
    }
    previewPlayer_ = std::make_shared<MediaPreviewPlayer>(player_);
    preview_->setAspectRatio(previewAspectRatio());
    sidebar_->setRecordingFacts(QSizeF(*videoSize_), inputs_.metadata.endTime, inputs_.metadata.hasWebcam);
    preview_->setPlayer(*player_);
    timeObserver_.attachPlayer(previewPlayer_);
    timeObserver_.setSegments(inputs_.appState.segments());
}

void EditorView::setComposition() {
    const media::Asset& asset = *item_->asset();
    std::optional<media::AssetTrack> track = firstVideoTrack(asset);
    if (!track) return;
    videoSize_ = QSize(track->naturalSize.width, track->naturalSize.height);
    const CanvasSize canvas =
        outputSize(inputs_.appState.canvasAspectRatio(),
                   CanvasSize{double(videoSize_->width()), double(videoSize_->height())});
    item_->setVideoComposition(
        makeVideoComposition(asset, *track, previewFramesPerSecond, int(canvas.width), int(canvas.height)));
}

void EditorView::configureFully() {
    if (!videoSize_) return;
    const AppState& state = inputs_.appState;
    const RecordingMetadata& metadata = inputs_.metadata;
    ZoomCompositorSetup setup;
    setup.clicks = state.editableClickEvents();
    setup.videoSize = {double(videoSize_->width()), double(videoSize_->height())};
    setup.backgroundSettings = state.backgroundSettings();
    setup.displayScaleFactor = metadata.displayScaleFactor;
    setup.cursorPositions = metadata.cursorPositions;
    setup.cursorScale = state.cursorScale();
    if (metadata.hasWebcam) {
        setup.webcamURL = inputs_.videoURL.parent_path() / "webcam.mov";
        setup.webcamPosition = state.webcamPosition();
        setup.webcamSizeFraction = state.webcamSize();
    }
    // A rebuilt composition gets a new compositor; the renderer and its shaders carry over.
    setup.makeRenderer = [this] {
        if (!renderer_) renderer_ = GpuRenderer::create();
        return renderer_;
    };
    configureZoomCompositor(item_->customVideoCompositor(), setup);
}

void EditorView::updateComposition(bool fullUpdate, bool forceRebuild) {
    if (!player_ || !item_) return;
    if (!needsComposition(inputs_.appState, inputs_.metadata) && !forceRebuild) return;
    try {
        bool rebuilt = false;
        if (forceRebuild || !std::dynamic_pointer_cast<ZoomCompositor>(item_->customVideoCompositor())) {
            setComposition();
            rebuilt = true;
            preview_->setAspectRatio(previewAspectRatio());
        }
        auto compositor = std::dynamic_pointer_cast<ZoomCompositor>(item_->customVideoCompositor());
        if (!compositor) return;
        if (fullUpdate || rebuilt)
            configureFully();
        else
            compositor->configureBackground(inputs_.appState.backgroundSettings());
    } catch (const std::exception& error) {
        qCWarning(editorLogger) << "The preview could not take the edit:" << error.what();
        return;
    }
    redraw();
}

void EditorView::redraw() {
    if (player_) player_->seek(player_->currentTime());
}

void EditorView::watchAppState() {
    AppState* state = &inputs_.appState;
    connect(state, &AppState::backgroundSettingsChanged, this, [this, state] {
        if (state->backgroundSettings() == seenBackground_) return;
        seenBackground_ = state->backgroundSettings();
        updateComposition(false, false);
    });
    connect(state, &AppState::selectedClickIDChanged, this, [state] {
        if (state->selectedClickID()) state->setSelectedSegmentID(std::nullopt);
    });
    connect(state, &AppState::selectedSegmentIDChanged, this, [state] {
        if (state->selectedSegmentID()) state->setSelectedClickID(std::nullopt);
    });
    connect(state, &AppState::editableClickEventsChanged, this, [this, state] {
        if (state->editableClickEvents() == seenClicks_) return;
        seenClicks_ = state->editableClickEvents();
        if (const auto& selected = state->selectedClickID()) {
            const auto& clicks = state->editableClickEvents();
            if (std::none_of(clicks.begin(), clicks.end(),
                             [&](const ClickEvent& c) { return c.id == *selected; }))
                state->setSelectedClickID(std::nullopt);
        }
        updateComposition(true, false);
    });
    connect(state, &AppState::canvasAspectRatioChanged, this, [this, state] {
        if (state->canvasAspectRatio() == seenRatio_) return;
        seenRatio_ = state->canvasAspectRatio();
        preview_->setAspectRatio(previewAspectRatio());
        updateComposition(true, true);
    });
    connect(state, &AppState::segmentsChanged, this, [this, state] {
        if (state->segments() == seenSegments_) return;
        seenSegments_ = state->segments();
        timeObserver_.setSegments(state->segments());
    });
    const auto webcamUpdate = [this, state] {
        if (!inputs_.metadata.hasWebcam || !item_) return;
        auto compositor = std::dynamic_pointer_cast<ZoomCompositor>(item_->customVideoCompositor());
        if (!compositor) return;
        compositor->configure([&](ZoomCompositor::Configuration& c) {
            c.webcamPosition = state->webcamPosition();
            c.webcamSizeFraction = state->webcamSize();
        });
        redraw();
    };
    connect(state, &AppState::webcamPositionChanged, this, webcamUpdate);
    connect(state, &AppState::webcamSizeChanged, this, webcamUpdate);
    connect(state, &AppState::cursorScaleChanged, this, [this, state] {
        if (!item_) return;
        auto compositor = std::dynamic_pointer_cast<ZoomCompositor>(item_->customVideoCompositor());
        if (!compositor) return;
        compositor->setCursorScale(state->cursorScale());
        redraw();
    });
}

void EditorView::keyPressEvent(QKeyEvent* event) {
    if (!keys_->handleKeyEvent(*event)) QWidget::keyPressEvent(event);
}

} // namespace tamrix
