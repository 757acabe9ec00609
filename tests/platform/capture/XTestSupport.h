#pragma once

#include "platform/desktop/Rect.h"
#include "platform/desktop/XcbConnection.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <xcb/xcb.h>

namespace capture::testing {

// The test's own connection to the X server, or none when there is no server to talk to.
std::unique_ptr<desktop::XcbConnection> openTestDisplay();

// Opens the test's connection into `connection`, or skips the calling test.
#define TAMRIX_OPEN_DISPLAY_OR_SKIP(connection)                                                              \
    do {                                                                                                     \
        connection = ::capture::testing::openTestDisplay();                                                  \
        if (!connection) GTEST_SKIP() << "No X display ($DISPLAY unset or unreachable)";                     \
    } while (0)

// How a test window presents itself to the capture layer.
struct WindowLook {
    desktop::Rect frame; // root pixels
    uint32_t colour = 0; // 0xRRGGBB, the background the server paints
    std::optional<std::string> title;
    std::optional<std::pair<std::string, std::string>> wmClass; // instance, class
    std::optional<pid_t> pid;
    bool overrideRedirect = false;
    bool mapped = true;
};

// A window of the given look, made the way an application would, destroyed at the end of the test.
class TestWindow {
  public:
    TestWindow(const desktop::XcbConnection& connection, const WindowLook& look);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    xcb_window_t id() const { return window_; }
    void raise();
    void unmap();
    // Marks the window as Tamrix's own, the way the toolkit does for every window of the app.
    static WindowLook ours(desktop::Rect frame, uint32_t colour);
    static WindowLook otherApp(desktop::Rect frame, uint32_t colour, std::string title = "Other");

  private:
    const desktop::XcbConnection& connection_;
    xcb_window_t window_;
};

// Waits until the server has handled everything sent so far.
void sync(const desktop::XcbConnection& connection);

// Sets or removes a property on the root window, and puts the old value back at the end of the test.
class RootPropertyOverride {
  public:
    RootPropertyOverride(const desktop::XcbConnection& connection, std::string name);
    ~RootPropertyOverride();
    void set(xcb_atom_t type, uint8_t format, const void* data, uint32_t count);

  private:
    const desktop::XcbConnection& connection_;
    xcb_atom_t property_;
    std::optional<std::vector<uint8_t>> saved_;
    xcb_atom_t savedType_ = XCB_ATOM_NONE;
    uint8_t savedFormat_ = 8;
};

// Colour of a BGRA pixel as 0xRRGGBB.
uint32_t rgbAt(const uint8_t* data, int stride, int x, int y);

} // namespace capture::testing
