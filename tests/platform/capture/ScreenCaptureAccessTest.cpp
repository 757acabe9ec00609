#include "platform/capture/ScreenCaptureAccess.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        had_ = std::getenv(name) != nullptr;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(ScreenCaptureAccess, TheTestServerCanBeRecordedAndAMissingOneCannot) {
    ScopedEnv x11("XDG_SESSION_TYPE", "x11");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_TRUE(capture::canCaptureScreen());
    EXPECT_FALSE(capture::canCaptureScreen(std::string(":987")));
}

TEST(ScreenCaptureAccess, AWaylandSessionIsRefusedThoughXWaylandAnswers) {
    {
        ScopedEnv session("XDG_SESSION_TYPE", "wayland");
        EXPECT_FALSE(capture::canCaptureScreen());
    }
    ScopedEnv x11("XDG_SESSION_TYPE", "x11");
    ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_FALSE(capture::canCaptureScreen());
}

} // namespace
