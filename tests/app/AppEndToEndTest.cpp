// The application binary on the shared X server and PulseAudio daemon, driven through xdotool as a
// user would; each test checks what the app left on disk and on screen.

#include "platform/media/MovieProbe.h"
#include "recording/RecorderTestSupport.h"
#include "recording/live/LiveSupport.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tamrix::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Generous: under a loaded machine the sanitized app takes seconds to start and to finish a movie.
constexpr auto kPatience = 60s;

bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(100ms);
    }
    return condition();
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

std::optional<Geometry> geometryOf(const std::string& window) {
    std::istringstream shell(output("xdotool getwindowgeometry --shell " + window + " 2>/dev/null"));
    Geometry g;
    int found = 0;
    for (std::string line; std::getline(shell, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value, ++found;
        if (key == "Y") g.y = value, ++found;
        if (key == "WIDTH") g.width = value, ++found;
        if (key == "HEIGHT") g.height = value, ++found;
    }
    if (found != 4) return std::nullopt;
    return g;
}

// The app's visible windows of exactly that title; the first one, or "".
std::string visibleWindow(pid_t pid, const std::string& title) {
    const std::string ids = output("xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                                   " --name '^" + title + "$' 2>/dev/null");
    return ids.substr(0, ids.find('\n'));
}

// The recording folders the app made under its TMPDIR.
std::vector<fs::path> recordingFolders(const fs::path& tmp) {
    std::vector<fs::path> folders;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(tmp / "Tamrix", error))
        if (entry.is_directory()) folders.push_back(entry.path());
    return folders;
}

// SIGTERM, then SIGKILL when the process outlives its grace.
void terminate(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    if (!waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10s)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    pid = 0;
}

class AppEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "No X server";
        if (run("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "No xdotool";
        const char* base = std::getenv("TMPDIR");
        std::string templ = (base && *base ? std::string(base) : std::string("/tmp")) + "/tamrix-app-XXXXXX";
        std::vector<char> buffer(templ.begin(), templ.end());
        buffer.push_back('\0');
        ASSERT_NE(mkdtemp(buffer.data()), nullptr);
        tmp_ = buffer.data();
    }

    void TearDown() override {
        stopApp();
        stopWindowManager();
        if (!tmp_.empty() && !HasFailure())
            fs::remove_all(tmp_);
        else if (!tmp_.empty())
            std::cerr << "Kept " << tmp_ << " (app log: app.log)\n";
    }

    // Starts the app with a TMPDIR of this test's own and waits for its main window.
    void startApp() {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
        env.push_back("TMPDIR=" + tmp_.string());
        env.push_back("QT_QPA_PLATFORM=xcb");
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (tmp_ / "app.log").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        char app[] = TAMRIX_APP;
        char* argv[] = {app, nullptr};
        const int spawned = posix_spawn(&pid_, app, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(spawned, 0) << "cannot start " << TAMRIX_APP;
        ASSERT_TRUE(waitFor([&] { return !(main_ = visibleWindow(pid_, "Tamrix")).empty(); }))
            << "the main window never showed";
        ASSERT_TRUE(waitFor([&] { return geometryOf(main_).has_value(); }));
        idle_ = *geometryOf(main_);
    }

    void stopApp() { terminate(pid_); }

    bool appRunning() { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

    // A key press the main window takes as its shortcut: it needs the keyboard focus first.
    void shortcut(const std::string& keys) {
        xdotool((windowManager_ > 0 ? "windowactivate --sync " : "windowfocus --sync ") + main_);
        xdotool("key --clearmodifiers " + keys);
    }

    // Ctrl+R in Area mode; the overlay, once it covers the screen.
    std::string openOverlay() {
        shortcut("ctrl+r");
        std::string overlay;
        EXPECT_TRUE(waitFor([&] {
            overlay = visibleWindow(pid_, "Tamrix area selection");
            return !overlay.empty();
        })) << "the area overlay never showed";
        return overlay;
    }

    // Starts openbox on the test's display and waits until it manages the screen.
    void startWindowManager() {
        if (run("command -v openbox >/dev/null") != 0) GTEST_SKIP() << "No openbox";
        char wm[] = "openbox";
        char* argv[] = {wm, nullptr};
        ASSERT_EQ(posix_spawnp(&windowManager_, wm, nullptr, nullptr, argv, environ), 0);
        ASSERT_TRUE(waitFor([] {
            return output("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
                   std::string::npos;
        })) << "openbox never took the screen";
    }

    void stopWindowManager() { terminate(windowManager_); }

    void recordADraggedArea();

    fs::path tmp_;
    pid_t windowManager_ = 0;
    pid_t pid_ = 0;
    std::string main_;
    Geometry idle_;
};

// Ctrl+R, a drag of an odd-sized area, two clicks inside it while recording, Stop: the folder holds the
// movie at the area's even size and the clicks in area points, and the main window turns into the editor.
void AppEndToEndTest::recordADraggedArea() {
    ASSERT_NO_FATAL_FAILURE(startApp());
    const std::string overlay = openOverlay();
    ASSERT_FALSE(overlay.empty());

    xdotool("mousemove --sync 300 300 mousedown 1");
    xdotool("mousemove --sync 500 450");
    xdotool("mousemove --sync 701 603 mouseup 1");
    ASSERT_TRUE(waitFor([&] { return visibleWindow(pid_, "Tamrix area selection").empty(); }))
        << "the overlay stayed after the drag";

    // Clicks before the movie's first frame are dropped, so the clicks wait for the movie to grow
    // past what it held when it first showed: frames are then on disk.
    fs::path folder;
    ASSERT_TRUE(waitFor([&] {
        auto folders = recordingFolders(tmp_);
        if (folders.size() != 1) return false;
        folder = folders[0];
        std::error_code error;
        return fs::file_size(folder / "recording.mov", error) > 0 && !error;
    })) << "no recording started; app log in "
        << tmp_;
    const auto firstSize = fs::file_size(folder / "recording.mov");
    ASSERT_TRUE(waitFor([&] {
        std::error_code error;
        return fs::file_size(folder / "recording.mov", error) > firstSize && !error;
    })) << "the movie never grew";

    xdotool("mousemove --sync 400 350 click 1");
    std::this_thread::sleep_for(300ms);
    xdotool("mousemove --sync 600 500 click 1");
    std::this_thread::sleep_for(500ms);
    shortcut("ctrl+s");

    ASSERT_TRUE(waitFor([&] { return fs::exists(folder / "metadata.json"); })) << "the recording never ended";
    ASSERT_TRUE(waitFor([&] {
        auto g = geometryOf(main_);
        return g && g->width >= 900 && g->height >= 600;
    })) << "the main window did not grow to the editor";
    EXPECT_TRUE(appRunning());

    const nlohmann::json probe = media::test::probeMovie(folder / "recording.mov");
    const nlohmann::json video = media::test::streamOfType(probe, "video");
    ASSERT_FALSE(video.is_null()) << probe.dump();
    EXPECT_EQ(video.value("width", 0), 400);
    EXPECT_EQ(video.value("height", 0), 302);

    std::ifstream file(folder / "metadata.json");
    const nlohmann::json metadata = nlohmann::json::parse(file);
    const nlohmann::json& clicks = metadata.at("clickEvents");
    ASSERT_EQ(clicks.size(), 2u) << clicks.dump();
    EXPECT_DOUBLE_EQ(clicks[0].at("x").get<double>(), 100);
    EXPECT_DOUBLE_EQ(clicks[0].at("y").get<double>(), 50);
    EXPECT_DOUBLE_EQ(clicks[1].at("x").get<double>(), 300);
    EXPECT_DOUBLE_EQ(clicks[1].at("y").get<double>(), 200);
}

TEST_F(AppEndToEndTest, RecordsADraggedAreaWithItsClicksAndOpensTheEditor) {
    recordADraggedArea();
}

// The same under a window manager, which frames, places and focuses the app's windows itself.
TEST_F(AppEndToEndTest, RecordsADraggedAreaUnderAWindowManager) {
    ASSERT_NO_FATAL_FAILURE(startWindowManager());
    if (IsSkipped()) return;
    recordADraggedArea();
}

// Escape in the overlay: back to the capture bar, and no recording folder at all.
TEST_F(AppEndToEndTest, EscapeInTheOverlayReturnsToIdleWithNothingWritten) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    const std::string overlay = openOverlay();
    ASSERT_FALSE(overlay.empty());

    xdotool("mousemove --sync 300 300 mousedown 1");
    xdotool("mousemove --sync 500 500");
    xdotool("windowfocus --sync " + overlay);
    xdotool("key Escape");
    xdotool("mouseup 1");
    ASSERT_TRUE(waitFor([&] { return visibleWindow(pid_, "Tamrix area selection").empty(); }))
        << "Escape left the overlay up";

    // Idle again: the record shortcut opens a fresh overlay.
    const std::string again = openOverlay();
    ASSERT_FALSE(again.empty());
    xdotool("windowfocus --sync " + again);
    xdotool("key Escape");
    ASSERT_TRUE(waitFor([&] { return visibleWindow(pid_, "Tamrix area selection").empty(); }));

    EXPECT_TRUE(appRunning());
    const auto g = geometryOf(main_);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, idle_.width);
    EXPECT_EQ(g->height, idle_.height);
    EXPECT_TRUE(recordingFolders(tmp_).empty());
}

} // namespace
} // namespace tamrix::test
