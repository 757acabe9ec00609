#include "editor/EditorView.h"

#include "EventLoop.h"
#include "editor/PlayerView.h"
#include "editor/VideoPreviewArea.h"
#include "platform/media/Player.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/ReaderTestMovies.h"
#include "render/ZoomCompositor.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

using test::processEventsUntil;

ClickEvent clickAt(double t, double x, double y) {
    ClickEvent click;
    click.timestamp = t;
    click.x = x;
    click.y = y;
    return click;
}

struct OpenEditor {
    explicit OpenEditor(RecordingMetadata metadata = {}) {
        const auto movie = readertest::makeCodedMovie({.seconds = 2, .fps = 10, .toneHz = 0});
        metadata.endTime = 2;
        view = std::make_unique<EditorView>(EditorView::Inputs{movie, metadata, appState, {}, {}, {}, {}},
                                            nullptr);
        view->resize(800, 500);
        view->show();
        EXPECT_TRUE(processEventsUntil([&] { return view->player() != nullptr; })) << "no player";
    }
    std::shared_ptr<ZoomCompositor> compositor() const {
        return std::dynamic_pointer_cast<ZoomCompositor>(view->playerItem()->customVideoCompositor());
    }
    QSize renderSize() const {
        auto composition = view->playerItem()->videoComposition();
        return composition ? QSize(composition->renderSize.width, composition->renderSize.height) : QSize();
    }
    bool frameShown() const {
        auto* playerView = view->previewArea()->playerView();
        return playerView && !playerView->frame().isNull() && !view->previewArea()->isLoading();
    }

    AppState appState{1};
    std::unique_ptr<EditorView> view;
};

TEST(EditorViewTest, NeedsTheCompositorOnlyForWhatItDraws) {
    RecordingMetadata plain;
    RecordingMetadata withCursor;
    withCursor.cursorPositions.push_back({10, 10, 0});
    struct Case {
        const char* name;
        std::function<void(AppState&)> edit;
        const RecordingMetadata& metadata;
        bool needed;
    };
    BackgroundSettings padded;
    padded.padding = 0.2;
    const Case cases[] = {
        {"plain", [](AppState&) {}, plain, false},
        {"cursor samples", [](AppState&) {}, withCursor, true},
        {"a zoom", [](AppState& s) { s.setEditableClickEvents({clickAt(1, 5, 5)}); }, plain, true},
        {"padding", [&](AppState& s) { s.setBackgroundSettings(padded); }, plain, true},
        {"ratio", [](AppState& s) { s.setCanvasAspectRatio(CanvasAspectRatio::ratio1x1); }, plain, true},
    };
    for (const Case& c : cases) {
        AppState state(1);
        c.edit(state);
        EXPECT_EQ(EditorView::needsComposition(state, c.metadata), c.needed) << c.name;
    }
}

TEST(EditorViewTest, PlainRecordingPlaysAsIsUntilAnEditNeedsTheCompositor) {
    OpenEditor editor;
    EXPECT_FALSE(editor.view->playerItem()->videoComposition());
    ASSERT_TRUE(processEventsUntil([&] { return editor.frameShown(); })) << "no first frame";
    EXPECT_EQ(editor.view->previewArea()->aspectRatio(), std::optional<double>(64.0 / 36.0));

    // A background change alone builds the composition and configures it fully.
    BackgroundSettings padded;
    padded.padding = 0.2;
    editor.appState.setBackgroundSettings(padded);
    auto compositor = editor.compositor();
    ASSERT_TRUE(compositor);
    EXPECT_EQ(compositor->configuration()->backgroundSettings, padded);
    EXPECT_TRUE(compositor->configuration()->animator);
    EXPECT_EQ(editor.renderSize(), QSize(64, 36));

    // A new ratio rebuilds at its render size; back to "Auto" rebuilds again.
    editor.appState.setCanvasAspectRatio(CanvasAspectRatio::ratio1x1);
    EXPECT_NE(editor.compositor(), compositor);
    EXPECT_EQ(editor.renderSize(), QSize(64, 64));
    EXPECT_EQ(editor.view->previewArea()->aspectRatio(), std::optional<double>(1.0));
    editor.appState.setBackgroundSettings(BackgroundSettings{});
    editor.appState.setCanvasAspectRatio(CanvasAspectRatio::automatic);
    EXPECT_EQ(editor.renderSize(), QSize(64, 36));
}

TEST(EditorViewTest, TheCompositorGetsClicksInPixelsAndEachEditInPlace) {
    RecordingMetadata metadata;
    metadata.displayScaleFactor = 2;
    metadata.cursorPositions.push_back({10, 10, 0});
    OpenEditor editor(metadata);
    auto compositor = editor.compositor();
    ASSERT_TRUE(compositor) << "cursor samples need the compositor from the start";

    ClickEvent click = clickAt(0.5, 100, 50);
    editor.appState.setEditableClickEvents({click});
    const auto& clicks = compositor->configuration()->animator->clicks();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].x, 200);
    EXPECT_EQ(clicks[0].y, 100);
    EXPECT_NE(clicks[0].id, click.id);
    EXPECT_EQ(editor.appState.editableClickEvents()[0].id, click.id);

    editor.appState.setCursorScale(1.5);
    EXPECT_EQ(compositor->configuration()->cursorScale, 1.5);
    EXPECT_EQ(editor.compositor(), compositor) << "no rebuild for a cursor edit";
}

TEST(EditorViewTest, AZoomAndASegmentAreNeverSelectedTogether) {
    OpenEditor editor;
    ClickEvent click = clickAt(0.5, 10, 10);
    editor.appState.setEditableClickEvents({click});
    editor.appState.setSelectedSegmentID(editor.appState.segments().front().id);
    editor.appState.setSelectedClickID(click.id);
    EXPECT_FALSE(editor.appState.selectedSegmentID());
    editor.appState.setSelectedSegmentID(editor.appState.segments().front().id);
    EXPECT_FALSE(editor.appState.selectedClickID());

    editor.appState.setSelectedClickID(click.id);
    editor.appState.setEditableClickEvents({});
    EXPECT_FALSE(editor.appState.selectedClickID()) << "a deleted zoom takes its selection along";
}

TEST(EditorViewTest, TheEditorsKeysReachTheTimeline) {
    OpenEditor editor;
    ASSERT_TRUE(processEventsUntil([&] { return editor.view->timeObserver().duration() > 0; }));
    editor.view->timeObserver().seekToFraction(0.5);
    ASSERT_TRUE(processEventsUntil([&] { return editor.view->timeObserver().currentTime() > 0.9; }));

    QTest::keyClick(editor.view.get(), Qt::Key_B); // without Ctrl: not a split
    EXPECT_EQ(editor.appState.segments().size(), 1u);
    QTest::keyClick(editor.view.get(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(editor.appState.segments().size(), 2u);
    EXPECT_DOUBLE_EQ(editor.appState.segments()[0].endFraction, 0.5);

    QTest::keyClick(editor.view.get(), Qt::Key_Space);
    EXPECT_TRUE(processEventsUntil([&] { return editor.view->timeObserver().isPlaying(); }));
}

} // namespace
} // namespace tamrix
