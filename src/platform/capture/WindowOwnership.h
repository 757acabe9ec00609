#pragma once

#include "platform/capture/ShareableContent.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <xcb/xcb.h>

namespace desktop {
class XcbConnection;
}

namespace capture {

// What a window says about the program behind it.
struct WindowIdentity {
    std::optional<pid_t> pid;                 // _NET_WM_PID
    std::optional<std::string> clientMachine; // WM_CLIENT_MACHINE, the host of that pid
    std::optional<std::string> instanceName;  // WM_CLASS, first string
    std::optional<std::string> className;     // WM_CLASS, second string
    std::optional<std::string> applicationId; // _GTK_APPLICATION_ID
};

// This process, as its windows name it.
struct OwnProcess {
    pid_t pid = 0;
    std::string hostName;

    static OwnProcess current();
};

WindowIdentity readWindowIdentity(const desktop::XcbConnection& connection, xcb_window_t window);

// A window is Tamrix's own when its _NET_WM_PID is this process on this host (the toolkit sets both on
// every window it makes), or when it names "com.tamrix.app" as its application id or WM_CLASS class,
// which covers another running Tamrix.
bool isOwnWindow(const WindowIdentity& identity, const OwnProcess& self);

// The owner as listed in the shareable content; none when the window names no program at all.
std::optional<RunningApplication> owningApplication(const WindowIdentity& identity, const OwnProcess& self);

// Whether the window under a top-level (itself or its client window) is one of ours.
bool isOwnTopLevel(const desktop::XcbConnection& connection, xcb_window_t topLevel, const OwnProcess& self);

} // namespace capture
