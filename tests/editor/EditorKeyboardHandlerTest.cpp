#include "editor/EditorKeyboardHandler.h"

#include "ScriptedPreviewPlayer.h"
#include "editor/PlayerTimeObserver.h"
#include "model/AppState.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace tamrix {
namespace {

using test::ScriptedPreviewPlayer;

struct Fixture {
    Fixture() {
        observer.attachPlayer(player);
        player->reportDuration(100);
        observer.setSegments(appState.segments());
        player->tick(40);
    }
    AppState appState;
    std::shared_ptr<ScriptedPreviewPlayer> player = std::make_shared<ScriptedPreviewPlayer>();
    PlayerTimeObserver observer;
    EditorKeyboardHandler keys{appState, observer};
};

enum class Effect { none, toggle, back, forward, split };

TEST(EditorKeyboardHandlerTest, KeyTable) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool capsLock;
        bool handled;
        Effect effect;
    };
    const Case cases[] = {
        {"space", Qt::Key_Space, {}, false, true, Effect::toggle},
        {"shift space", Qt::Key_Space, Qt::ShiftModifier, false, true, Effect::toggle},
        {"left", Qt::Key_Left, {}, false, true, Effect::back},
        {"right", Qt::Key_Right, {}, false, true, Effect::forward},
        {"keypad right", Qt::Key_Right, Qt::KeypadModifier, false, true, Effect::forward},
        {"ctrl b", Qt::Key_B, ctrl, false, true, Effect::split},
        {"b", Qt::Key_B, {}, false, false, Effect::none},
        {"ctrl shift b", Qt::Key_B, ctrl | Qt::ShiftModifier, false, false, Effect::none},
        {"ctrl b with caps lock", Qt::Key_B, ctrl, true, false, Effect::none},
        {"ctrl alt b", Qt::Key_B, ctrl | Qt::AltModifier, false, false, Effect::none},
        {"ctrl meta b", Qt::Key_B, ctrl | Qt::MetaModifier, false, false, Effect::none},
        {"ctrl keypad b", Qt::Key_B, ctrl | Qt::KeypadModifier, false, false, Effect::none},
        {"meta b", Qt::Key_B, Qt::MetaModifier, false, false, Effect::none},
        {"ctrl a", Qt::Key_A, ctrl, false, false, Effect::none},
        {"delete, nothing selected", Qt::Key_Delete, {}, false, true, Effect::none},
        {"backspace, nothing selected", Qt::Key_Backspace, {}, false, true, Effect::none},
        {"ctrl backspace", Qt::Key_Backspace, ctrl, false, false, Effect::none},
        {"escape", Qt::Key_Escape, {}, false, false, Effect::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const std::vector<TimelineSegment> segmentsBefore = f.appState.segments();
        EXPECT_EQ(f.keys.handleKey(c.key, c.modifiers, c.capsLock), c.handled);
        EXPECT_EQ(f.player->rateChanges.size(), c.effect == Effect::toggle ? 1u : 0u);
        if (c.effect == Effect::back || c.effect == Effect::forward) {
            ASSERT_EQ(f.player->seeks.size(), 1u);
            EXPECT_DOUBLE_EQ(f.player->seeks[0].seconds, c.effect == Effect::back ? 39 : 41);
        } else {
            EXPECT_TRUE(f.player->seeks.empty());
        }
        if (c.effect == Effect::split) {
            ASSERT_EQ(f.appState.segments().size(), 2u);
            EXPECT_DOUBLE_EQ(f.appState.segments()[0].endFraction, 0.4);
        } else {
            EXPECT_EQ(f.appState.segments(), segmentsBefore);
        }
    }
}

TEST(EditorKeyboardHandlerTest, HeldCtrlBSplitsOnceAtOnePlayhead) {
    Fixture f;
    for (int repeat = 0; repeat < 3; ++repeat)
        EXPECT_TRUE(f.keys.handleKey(Qt::Key_B, Qt::ControlModifier, false));
    EXPECT_EQ(f.appState.segments().size(), 2u);
}

TEST(EditorKeyboardHandlerTest, EventsAreAcceptedOnlyWhenHandledAndCapsLockComesFromTheNativeState) {
    Fixture f;
    QKeyEvent capsB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, 56, 0x62, 0x4 | 0x2);
    EXPECT_TRUE(EditorKeyboardHandler::capsLockOf(capsB));
    EXPECT_FALSE(f.keys.handleKeyEvent(capsB));
    EXPECT_FALSE(capsB.isAccepted());
    QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, 56, 0x62, 0x4);
    EXPECT_FALSE(EditorKeyboardHandler::capsLockOf(ctrlB));
    EXPECT_TRUE(f.keys.handleKeyEvent(ctrlB));
    EXPECT_TRUE(ctrlB.isAccepted());
    EXPECT_EQ(f.appState.segments().size(), 2u);
}

ClickEvent click(double timestamp) {
    ClickEvent c;
    c.timestamp = timestamp;
    return c;
}

TEST(EditorKeyboardHandlerTest, DeleteRemovesTheSelectedZoomFirstThenASegmentButNeverTheLast) {
    Fixture f;
    const ClickEvent kept = click(2), removed = click(5);
    f.appState.setEditableClickEvents({kept, removed});
    f.appState.splitSegment(0.5);
    const Uuid firstSegment = f.appState.segments()[0].id;
    f.appState.setSelectedSegmentID(firstSegment);
    f.appState.setSelectedClickID(removed.id);
    int clickEdits = 0;
    QObject::connect(&f.appState, &AppState::editableClickEventsChanged, [&] { ++clickEdits; });

    EXPECT_TRUE(f.keys.handleKey(Qt::Key_Delete, {}, false));
    EXPECT_EQ(f.appState.editableClickEvents(), std::vector<ClickEvent>{kept});
    EXPECT_EQ(clickEdits, 1);
    EXPECT_FALSE(f.appState.selectedClickID());
    EXPECT_EQ(f.appState.segments().size(), 2u) << "the zoom goes first, alone";
    EXPECT_EQ(f.appState.selectedSegmentID(), firstSegment);

    EXPECT_TRUE(f.keys.handleKey(Qt::Key_Backspace, {}, false));
    ASSERT_EQ(f.appState.segments().size(), 1u);
    EXPECT_NE(f.appState.segments()[0].id, firstSegment);

    f.appState.setSelectedSegmentID(f.appState.segments()[0].id);
    f.keys.deleteSelection();
    EXPECT_EQ(f.appState.segments().size(), 1u);
    EXPECT_EQ(f.appState.editableClickEvents(), std::vector<ClickEvent>{kept});
}

} // namespace
} // namespace tamrix
