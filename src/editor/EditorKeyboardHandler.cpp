#include "editor/EditorKeyboardHandler.h"

#include "editor/PlayerTimeObserver.h"
#include "model/AppState.h"

#include <QKeyEvent>
#include <algorithm>

namespace tamrix {

namespace {

// X11's LockMask in a key event's native modifiers.
constexpr quint32 x11LockMask = 0x2;

} // namespace

EditorKeyboardHandler::EditorKeyboardHandler(AppState& appState, PlayerTimeObserver& timeObserver)
    : appState_(appState), timeObserver_(timeObserver) {}

bool EditorKeyboardHandler::handleKey(int key, Qt::KeyboardModifiers modifiers, bool capsLock) {
    switch (key) {
    case Qt::Key_Space:
        timeObserver_.togglePlayPause();
        return true;
    case Qt::Key_Left:
        timeObserver_.skipBackward(skip);
        return true;
    case Qt::Key_Right:
        timeObserver_.skipForward(skip);
        return true;
    case Qt::Key_B:
        return splitAtPlayhead(modifiers, capsLock);
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // With a modifier it is another command (Ctrl+Backspace deletes a word, not the selection).
        if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        deleteSelection();
        return true;
    default:
        return false;
    }
}

bool EditorKeyboardHandler::handleKeyEvent(QKeyEvent& event) {
    const bool handled = handleKey(event.key(), event.modifiers(), capsLockOf(event));
    event.setAccepted(handled);
    return handled;
}

bool EditorKeyboardHandler::splitAtPlayhead(Qt::KeyboardModifiers modifiers, bool capsLock) {
    if (modifiers != Qt::ControlModifier || capsLock) return false;
    appState_.splitSegment(timeObserver_.progress());
    return true;
}

void EditorKeyboardHandler::deleteSelection() {
    if (const std::optional<Uuid> clickID = appState_.selectedClickID()) {
        appState_.editEditableClickEvents([&](std::vector<ClickEvent>& clicks) {
            std::erase_if(clicks, [&](const ClickEvent& click) { return click.id == *clickID; });
        });
        appState_.setSelectedClickID(std::nullopt);
        return;
    }
    if (const std::optional<Uuid> segmentID = appState_.selectedSegmentID();
        segmentID && appState_.segments().size() >= 2)
        appState_.deleteSegment(*segmentID);
}

bool EditorKeyboardHandler::capsLockOf(const QKeyEvent& event) {
    return (event.nativeModifiers() & x11LockMask) != 0;
}

} // namespace tamrix
