#pragma once

// clang-format off
#include <QWidget>
#include "editor/PlayerTimeObserver.h"
#include "model/AppState.h"
#include "model/RecordingMetadata.h"
#include "platform/media/AudioOutput.h"
#include "render/ExportFormat.h"
#include "render/VideoExporter.h"
// clang-format on

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace media {
class Player;
class PlayerItem;
} // namespace media

namespace tamrix {

class EditorKeyboardHandler;
class EditorSidebar;
class EditorToolbar;
class GpuRenderer;
class MediaPreviewPlayer;
class TimelineBarsGroup;
class TransportControls;
class VideoPreviewArea;

// The editor screen of one recording: the toolbar over the preview column (preview, transport,
// timeline) and the sidebar. Owns the preview player and its playback controller, and keeps the
// preview's compositor in step with every edit in AppState. Main thread only.
class EditorView : public QWidget {
    Q_OBJECT

  public:
    struct Inputs {
        std::filesystem::path videoURL;
        RecordingMetadata metadata;
        AppState& appState;
        std::function<void(ExportFormat, VideoExporter::ExportResolution)> onExport;
        std::function<void()> onNewRecording;
        std::function<void()> onSave;
        std::function<void()> onOpenProject;
    };
    // The preview's sound; none plays silently on the monotonic clock.
    using AudioOutputFactory = std::function<std::unique_ptr<media::AudioOutput>()>;

    EditorView(Inputs inputs, AudioOutputFactory makeAudioOutput, QWidget* parent = nullptr);
    ~EditorView() override;

    PlayerTimeObserver& timeObserver() { return timeObserver_; }
    // None until the editor has been shown (and when the movie cannot be played).
    media::Player* player() const { return player_.get(); }
    const std::shared_ptr<media::PlayerItem>& playerItem() const { return item_; }
    std::optional<QSize> videoSize() const { return videoSize_; }
    VideoPreviewArea* previewArea() const { return preview_; }
    EditorToolbar* toolbar() const { return toolbar_; }
    TransportControls* transport() const { return transport_; }
    TimelineBarsGroup* timeline() const { return timeline_; }
    EditorSidebar* sidebar() const { return sidebar_; }
    // The width over height that the preview shows, none for "Auto" before the size is known.
    std::optional<double> previewAspectRatio() const;

    // Whether the preview needs the compositor: zooms, a background other than the default, a
    // canvas ratio other than "Auto", or cursor samples.
    static bool needsComposition(const AppState& appState, const RecordingMetadata& metadata);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void setupPlayer();
    void updateComposition(bool fullUpdate, bool forceRebuild);
    void setComposition();
    void configureFully();
    void redraw();
    void watchAppState();

    Inputs inputs_;
    AudioOutputFactory makeAudioOutput_;
    PlayerTimeObserver timeObserver_;
    std::shared_ptr<media::PlayerItem> item_;
    std::shared_ptr<media::Player> player_;
    std::shared_ptr<MediaPreviewPlayer> previewPlayer_;
    std::shared_ptr<GpuRenderer> renderer_;
    std::optional<QSize> videoSize_;
    bool setupScheduled_ = false;

    std::unique_ptr<EditorKeyboardHandler> keys_;
    EditorToolbar* toolbar_;
    VideoPreviewArea* preview_;
    TransportControls* transport_;
    TimelineBarsGroup* timeline_;
    EditorSidebar* sidebar_;

    // What the observers last saw: AppState signals in-place edits even when nothing changed.
    BackgroundSettings seenBackground_;
    std::vector<ClickEvent> seenClicks_;
    CanvasAspectRatio seenRatio_;
    std::vector<TimelineSegment> seenSegments_;
};

} // namespace tamrix
