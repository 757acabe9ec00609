#pragma once

#include "platform/desktop/Rect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace capture {

// The identifier under which Tamrix's own windows are listed.
inline constexpr const char* kOwnApplicationIdentifier = "com.tamrix.app";

// The program that owns a window.
struct RunningApplication {
    // "com.tamrix.app" for our own windows, else the GTK application id or the WM_CLASS class.
    std::string bundleIdentifier;
    std::string applicationName;
    pid_t processID = 0; // 0 when the window does not say

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

// A monitor that can be captured.
struct Display {
    uint32_t displayID = 0; // the number of the matching desktop::Screen
    int width = 0;          // points
    int height = 0;         // points
    desktop::Rect frame;    // points, in the desktop's space
    // Device pixels per point, read with the display itself so that the two always agree.
    double backingScaleFactor = 1.0;

    friend bool operator==(const Display&, const Display&) = default;
};

// A top-level window that can be captured.
struct Window {
    uint32_t windowID = 0; // the client window (the one the application made, not a frame around it)
    desktop::Rect frame;   // points, in the desktop's space, without decorations
    std::optional<std::string> title;
    std::optional<RunningApplication> owningApplication;
    bool isOnScreen = false; // mapped, and not hidden by the window manager

    friend bool operator==(const Window&, const Window&) = default;
};

// What there is to capture, as read at one moment.
struct ShareableContent {
    std::vector<Display> displays;
    // Front to back.
    std::vector<Window> windows;
    // Each owner once, in the order first met in windows.
    std::vector<RunningApplication> applications;
};

} // namespace capture
