#pragma once

#include <Qt>

class QKeyEvent;

namespace tamrix {

class AppState;
class PlayerTimeObserver;

// The editor's keys: Space plays or pauses, the arrows step a second, Ctrl+B splits at the playhead,
// Delete and Backspace remove the selected zoom or segment. Key down and auto-repeat alike.
class EditorKeyboardHandler {
  public:
    static constexpr double skip = 1.0;

    EditorKeyboardHandler(AppState& appState, PlayerTimeObserver& timeObserver);

    // True when the key is handled and goes no further; false passes it on to the parent.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers, bool capsLock);
    // handleKey with the event's key and modifiers, accepting or ignoring the event to match.
    bool handleKeyEvent(QKeyEvent& event);

    // Splits only for exactly Ctrl: Shift, Alt, Meta, the keypad or Caps Lock next to it make the
    // press another command. Returns whether it took the press.
    bool splitAtPlayhead(Qt::KeyboardModifiers modifiers, bool capsLock);
    // The selected zoom if any, else the selected segment unless it is the only one.
    void deleteSelection();

    // Caps Lock is no Qt modifier; X reports it in the event's native state.
    static bool capsLockOf(const QKeyEvent& event);

  private:
    AppState& appState_;
    PlayerTimeObserver& timeObserver_;
};

} // namespace tamrix
