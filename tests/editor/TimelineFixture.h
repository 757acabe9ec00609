#pragma once

#include "ScriptedPreviewPlayer.h"
#include "editor/PlayerTimeObserver.h"
#include "model/AppState.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace tamrix::test {

inline TimelineSegment segment(double start, double end, double speed = 1.0) {
    return {Uuid::random(), start, end, speed};
}

inline ClickEvent click(double timestamp, double startOffset = 1.5, double endOffset = 1.5,
                        double zoomLevel = 1.5) {
    ClickEvent c;
    c.timestamp = timestamp;
    c.startOffset = startOffset;
    c.endOffset = endOffset;
    c.zoomLevel = zoomLevel;
    return c;
}

// An editor's state and playback controller over a scripted player of `duration` seconds, whose
// metadata lasts as long.
struct TimelineFixture {
    explicit TimelineFixture(double duration = 100) {
        observer.attachPlayer(player);
        player->reportDuration(duration);
        RecordingMetadata metadata;
        metadata.endTime = duration;
        state.setMetadata(metadata);
    }
    void setSegments(std::vector<TimelineSegment> segments) {
        state.setSegments(segments);
        observer.setSegments(std::move(segments));
    }
    // The fraction the last seek went to.
    double lastSeekFraction() const { return player->seeks.back().seconds / observer.duration(); }

    AppState state;
    std::shared_ptr<ScriptedPreviewPlayer> player = std::make_shared<ScriptedPreviewPlayer>();
    PlayerTimeObserver observer;
};

// Hovering without a button, as the window system reports it.
inline void hover(QWidget* widget, QPointF pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

inline void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// A top-level widget keeps its cursor attribute when unset; its shape tells.
inline bool showsResizeCursor(const QWidget* widget) {
    return widget->cursor().shape() == Qt::SizeHorCursor;
}

// Screenshots of the tests go here, to be looked at.
inline QString artefactPath(const QString& name) {
    const QString folder = QString(TAMRIX_BINARY_DIR) + "/test-artefacts";
    QDir().mkpath(folder);
    return folder + "/" + name;
}

} // namespace tamrix::test
