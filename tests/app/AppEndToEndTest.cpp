// The application binary on the shared X server and PulseAudio daemon, driven through xdotool as a
// user would; each test checks what the app left on disk and on screen.

#include "platform/capture/WindowTree.h"
#include "platform/media/MovieProbe.h"
#include "recording/RecorderTestSupport.h"
#include "recording/live/LiveSupport.h"

#include <QString>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace tamrix::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using capture::testing::TestWindow;
using capture::testing::WindowLook;

constexpr uint32_t kRed = 0xE02020;
constexpr uint32_t kBlue = 0x2040E0;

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

// What the screen shows in a rectangle of root pixels: BGRX rows, 4 bytes a pixel. Empty when the
// rectangle is not on the screen.
struct ScreenImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    uint32_t rgbAt(int x, int y) const { return capture::testing::rgbAt(pixels.data(), width * 4, x, y); }
};

ScreenImage grabScreen(const desktop::XcbConnection& connection, const Geometry& area) {
    xcb_connection_t* c = connection.get();
    auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, connection.root(), static_cast<int16_t>(area.x),
                                static_cast<int16_t>(area.y), static_cast<uint16_t>(area.width),
                                static_cast<uint16_t>(area.height), ~0u);
    desktop::XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(c, cookie, nullptr));
    ScreenImage image;
    if (!reply || reply->depth != 24 ||
        xcb_get_image_data_length(reply.get()) != area.width * area.height * 4)
        return image;
    const uint8_t* data = xcb_get_image_data(reply.get());
    image.width = area.width;
    image.height = area.height;
    image.pixels.assign(data, data + xcb_get_image_data_length(reply.get()));
    return image;
}

uint32_t screenColourAt(const desktop::XcbConnection& connection, int x, int y) {
    const ScreenImage pixel = grabScreen(connection, {x, y, 1, 1});
    return pixel.pixels.empty() ? 0 : pixel.rgbAt(0, 0);
}

int lightness(uint32_t rgb) {
    return static_cast<int>(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
}

// Keeps a PNG of a stretch of the screen in the build tree, for a person to look at.
void keepScreenshot(const Geometry& area, const std::string& name) {
    fs::create_directories(TAMRIX_ARTEFACT_DIR);
    const std::string file = (fs::path(TAMRIX_ARTEFACT_DIR) / name).string();
    run("ffmpeg -loglevel error -y -f x11grab -video_size " + std::to_string(area.width) + "x" +
        std::to_string(area.height) + " -i '" + std::getenv("DISPLAY") + "+" + std::to_string(area.x) + "," +
        std::to_string(area.y) + "' -frames:v 1 '" + file + "'");
}

// The first row of the picker's list, as a height inside the picker to click at, once it is listed.
// Rows carry no text an outside tool can read; the list starts below the header's divider (the first
// line across the dialog) and a listed row has dark text in it, which the spinner and the empty note,
// both in the middle of the dialog, do not.
std::optional<int> firstPickerRow(const ScreenImage& picker) {
    if (picker.pixels.empty()) return std::nullopt;
    const uint32_t background = picker.rgbAt(2, 2);
    auto differs = [&](int x, int y) {
        return std::abs(lightness(picker.rgbAt(x, y)) - lightness(background)) > 24;
    };
    std::optional<int> divider;
    for (int y = 0; y < std::min(picker.height, 150) && !divider; ++y) {
        int across = 0;
        for (int x = 0; x < picker.width; ++x)
            across += differs(x, y);
        if (across > picker.width * 9 / 10) divider = y;
    }
    if (!divider) return std::nullopt;
    long sum = 0, count = 0;
    for (int y = *divider + 3; y < std::min(picker.height, *divider + 60); ++y)
        for (int x = 8; x < picker.width - 8; ++x)
            if (lightness(picker.rgbAt(x, y)) < 110) sum += y, ++count;
    if (count < 20) return std::nullopt;
    return static_cast<int>(sum / count);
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
        if (run("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "No xdotool";
        TAMRIX_OPEN_DISPLAY_OR_SKIP(display_);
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
        terminate(fileManager_);
        terminate(bus_);
        if (!tmp_.empty() && !HasFailure())
            fs::remove_all(tmp_);
        else if (!tmp_.empty())
            std::cerr << "Kept " << tmp_ << " (app log: app.log)\n";
    }

    // Starts the app with a TMPDIR of this test's own and waits for its main window.
    void startApp() {
        std::vector<std::string> settings = environment_;
        settings.push_back("TMPDIR=" + tmp_.string());
        settings.push_back("QT_QPA_PLATFORM=xcb");
        ASSERT_TRUE(spawn({TAMRIX_APP}, settings, tmp_ / "app.log", pid_)) << "cannot start " << TAMRIX_APP;
        ASSERT_TRUE(waitFor([&] { return !(main_ = visibleWindow(pid_, "Tamrix")).empty(); }))
            << "the main window never showed";
        ASSERT_TRUE(waitFor([&] { return geometryOf(main_).has_value(); }));
        idle_ = *geometryOf(main_);
    }

    // Starts a program with this process's environment, `settings` ("NAME=value") in place of the
    // variables they name, its output and errors into `log`.
    static bool spawn(std::vector<std::string> argv, const std::vector<std::string>& settings,
                      const fs::path& log, pid_t& pid) {
        std::vector<std::string> env = settings;
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            const bool replaced = std::any_of(settings.begin(), settings.end(), [&](const std::string& s) {
                return entry.substr(0, entry.find('=') + 1) == std::string_view(s).substr(0, s.find('=') + 1);
            });
            if (!replaced) env.emplace_back(entry);
        }
        std::vector<char*> envp, args;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0;
    }

    // A session bus of the test's own, for the app and whatever the test puts on it.
    void startSessionBus() {
        if (run("command -v dbus-daemon >/dev/null") != 0) GTEST_SKIP() << "No dbus-daemon";
        const fs::path address = tmp_ / "bus.address";
        ASSERT_TRUE(spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, {}, address, bus_));
        std::string line;
        ASSERT_TRUE(waitFor([&] {
            std::ifstream file(address);
            return std::getline(file, line) && !file.eof() && !line.empty();
        })) << "the session bus never started";
        environment_.push_back("DBUS_SESSION_BUS_ADDRESS=" + line);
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
        // An earlier one leaves its properties on the root: only a live check window tells.
        ASSERT_TRUE(waitFor([&] { return capture::windowManagerIsRunning(*display_); }))
            << "openbox never took the screen";
    }

    void stopWindowManager() { terminate(windowManager_); }

    // Where a window is on the root now, frame and all decorations aside.
    std::optional<Geometry> placementOf(xcb_window_t window) {
        auto placement = capture::placementsOf(*display_, {window}).front();
        if (!placement || !placement->isViewable) return std::nullopt;
        const desktop::Rect& f = placement->frame;
        return Geometry{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.width),
                        static_cast<int>(f.height)};
    }

    // Waits for the one recording folder and for its movie to grow past its first size: frames are on disk.
    fs::path waitForRecordedFrames() {
        fs::path folder;
        EXPECT_TRUE(waitFor([&] {
            auto folders = recordingFolders(tmp_);
            if (folders.size() != 1) return false;
            folder = folders[0];
            std::error_code error;
            return fs::file_size(folder / "recording.mov", error) > 0 && !error;
        })) << "no recording started; app log in "
            << tmp_;
        if (folder.empty()) return folder;
        const auto firstSize = fs::file_size(folder / "recording.mov");
        EXPECT_TRUE(waitFor([&] {
            std::error_code error;
            return fs::file_size(folder / "recording.mov", error) > firstSize && !error;
        })) << "the movie never grew";
        return folder;
    }

    // Stop; the folder gets its metadata and the main window turns into the editor.
    void stopAndWaitForTheEditor(const fs::path& folder) {
        shortcut("ctrl+s");
        ASSERT_TRUE(waitFor([&] { return fs::exists(folder / "metadata.json"); }))
            << "the recording never ended";
        ASSERT_TRUE(waitFor([&] {
            auto g = geometryOf(main_);
            return g && g->width >= 900 && g->height >= 600;
        })) << "the main window did not grow to the editor";
        EXPECT_TRUE(appRunning());
    }

    void recordADraggedArea();
    void recordACoveredWindow(const std::string& screenshot);

    std::unique_ptr<desktop::XcbConnection> display_;
    // What the app and the helpers get in place of this process's own variables.
    std::vector<std::string> environment_;
    pid_t bus_ = 0;
    pid_t fileManager_ = 0;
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

    // Clicks before the movie's first frame are dropped, so the clicks wait for frames on disk.
    const fs::path folder = waitForRecordedFrames();
    ASSERT_FALSE(HasFailure());

    xdotool("mousemove --sync 400 350 click 1");
    std::this_thread::sleep_for(300ms);
    xdotool("mousemove --sync 600 500 click 1");
    std::this_thread::sleep_for(500ms);
    ASSERT_NO_FATAL_FAILURE(stopAndWaitForTheEditor(folder));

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

// Window mode: the picker lists a window of another program, a click on its row records it, and the
// movie shows that window's own pixels although another window covers it the whole time.
void AppEndToEndTest::recordACoveredWindow(const std::string& screenshot) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    TestWindow target(*display_, TestWindow::otherApp({900, 300, 401, 301}, kRed, "Covered"));
    // No title and no program: the picker leaves it out, so the target is its only row.
    WindowLook coverLook;
    coverLook.frame = {850, 250, 501, 401};
    coverLook.colour = kBlue;
    TestWindow cover(*display_, coverLook);
    cover.raise();
    // A window manager maps and places them in its own time.
    std::optional<Geometry> placed;
    ASSERT_TRUE(waitFor([&] {
        placed = placementOf(target.id());
        return placed && placementOf(cover.id()) &&
               near(screenColourAt(*display_, placed->x + placed->width / 2, placed->y + placed->height / 2),
                    kBlue);
    })) << "the cover never showed over the target";

    // The Window mode button, between Screen and Area on the capture bar; its place follows from the
    // bar's layout with the fonts of the test machine (the picker not showing says it was missed).
    xdotool("mousemove --sync --window " + main_ + " 221 31 click 1");
    shortcut("ctrl+r");
    std::string picker;
    ASSERT_TRUE(waitFor([&] { return !(picker = visibleWindow(pid_, "Select a Window")).empty(); }))
        << "the window picker never showed (was the Window mode button missed?)";

    // It lists on a worker: the row is there once its text is drawn.
    std::optional<int> row;
    std::optional<Geometry> dialog;
    ASSERT_TRUE(waitFor([&] {
        // xdotool's position of a framed window is off by the frame; the server's is not.
        dialog = placementOf(static_cast<xcb_window_t>(std::stoul(picker)));
        return dialog && (row = firstPickerRow(grabScreen(*display_, *dialog)));
    })) << "the picker never listed the target";
    keepScreenshot(*dialog, screenshot);
    xdotool("mousemove --sync --window " + picker + " " + std::to_string(dialog->width / 2) + " " +
            std::to_string(*row) + " click 1");
    ASSERT_TRUE(waitFor([&] { return visibleWindow(pid_, "Select a Window").empty(); }))
        << "a click on the row left the picker up";

    const fs::path folder = waitForRecordedFrames();
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(
        near(screenColourAt(*display_, placed->x + placed->width / 2, placed->y + placed->height / 2), kBlue))
        << "the target came out from under its cover";
    ASSERT_NO_FATAL_FAILURE(stopAndWaitForTheEditor(folder));

    const fs::path movie = folder / "recording.mov";
    const nlohmann::json video = media::test::streamOfType(media::test::probeMovie(movie), "video");
    ASSERT_FALSE(video.is_null());
    ASSERT_EQ(video.value("width", 0), 400);
    ASSERT_EQ(video.value("height", 0), 300);
    const std::vector<uint8_t> frame = media::test::decodeVideoFrameRgb(movie, 1, 400, 300);
    ASSERT_FALSE(frame.empty());
    for (auto [x, y] : {std::pair{200, 150}, {4, 4}, {395, 295}})
        EXPECT_TRUE(near(colourAt(frame, 400, x, y), kRed)) << x << ", " << y;
}

TEST_F(AppEndToEndTest, RecordsAPickedWindowUnderAnotherOne) {
    recordACoveredWindow("app-window-picker.png");
}

TEST_F(AppEndToEndTest, RecordsAPickedWindowUnderAnotherOneWithAWindowManager) {
    ASSERT_NO_FATAL_FAILURE(startWindowManager());
    if (IsSkipped()) return;
    recordACoveredWindow("app-window-picker-openbox.png");
}

// The selecting bar's Cancel: the overlay closes, back to idle, nothing written. The overlay covers the
// bar, so the bar is raised above it first (with no window manager to keep it under).
TEST_F(AppEndToEndTest, CancelInTheSelectingBarClosesTheOverlayWithNothingWritten) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_FALSE(openOverlay().empty());
    std::optional<Geometry> bar;
    ASSERT_TRUE(waitFor([&] {
        bar = geometryOf(main_);
        return bar && bar->width != idle_.width;
    })) << "the selecting bar never showed";
    xdotool("windowraise " + main_);
    // Cancel is the bar's last control, at its right end.
    xdotool("mousemove --sync --window " + main_ + " " + std::to_string(bar->width - 60) + " " +
            std::to_string(bar->height / 2) + " click 1");
    ASSERT_TRUE(waitFor([&] { return visibleWindow(pid_, "Tamrix area selection").empty(); }))
        << "Cancel left the overlay up";
    ASSERT_TRUE(waitFor([&] {
        auto g = geometryOf(main_);
        return g && g->width == idle_.width && g->height == idle_.height;
    })) << "the capture bar did not come back";

    EXPECT_TRUE(appRunning());
    EXPECT_TRUE(recordingFolders(tmp_).empty());
}

// Export to MP4 from the editor's toolbar after a recording: the panel proposes the recording's name in the
// home folder, Return takes it, and once the movie is written the file manager on the session bus is asked to
// show it by its URI.
TEST_F(AppEndToEndTest, ExportsFromTheEditorAndShowsTheMovieInTheFileManager) {
    ASSERT_NO_FATAL_FAILURE(startSessionBus());
    if (IsSkipped()) return;
    const fs::path shown = tmp_ / "shown.txt";
    ASSERT_TRUE(spawn({TAMRIX_FAKE_FILE_MANAGER}, environment_, shown, fileManager_));
    auto shownLines = [&] {
        std::ifstream file(shown);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    };
    ASSERT_TRUE(waitFor([&] {
        auto lines = shownLines();
        return !lines.empty() && lines[0] == "ready";
    })) << "the stand-in file manager never took its name";
    const fs::path home = tmp_ / "home";
    fs::create_directories(home);
    environment_.push_back("HOME=" + home.string());

    ASSERT_NO_FATAL_FAILURE(recordADraggedArea());
    const auto page = geometryOf(main_);
    ASSERT_TRUE(page);
    // The toolbar's Export, its last button at the right end; then the popover's Export, MP4 being the
    // default, at the popover's foot. Placed as the layout puts them with the test machine's fonts (no
    // popover or no export panel says one was missed).
    xdotool("mousemove --sync --window " + main_ + " " + std::to_string(page->width - 48) + " 22 click 1");
    std::string popover;
    ASSERT_TRUE(waitFor([&] { return !(popover = visibleWindow(pid_, "Export Settings")).empty(); }))
        << "Export opened no popover";
    const auto settings = geometryOf(popover);
    ASSERT_TRUE(settings);
    xdotool("mousemove --sync --window " + popover + " " + std::to_string(settings->width / 2) + " " +
            std::to_string(settings->height - 30) + " click 1");
    std::string panel;
    ASSERT_TRUE(waitFor([&] { return !(panel = visibleWindow(pid_, "Export")).empty(); }))
        << "Export MP4 opened no export panel";
    xdotool("windowfocus --sync " + panel);
    xdotool("key Return");

    ASSERT_TRUE(waitFor([&] { return shownLines().size() >= 2; })) << "the file manager was never asked";
    const auto lines = shownLines();
    ASSERT_EQ(lines.size(), 2u);
    std::vector<fs::path> movies;
    for (const auto& entry : fs::directory_iterator(home))
        if (entry.path().extension() == ".mp4") movies.push_back(entry.path());
    ASSERT_EQ(movies.size(), 1u) << "a temporary file was left beside the movie";
    EXPECT_EQ(movies[0].stem().string().rfind("tamrix_", 0), 0u) << movies[0];
    EXPECT_EQ(lines[1], QUrl::fromLocalFile(QString::fromStdString(movies[0].string()))
                            .toString(QUrl::FullyEncoded)
                            .toStdString());
    const nlohmann::json video = media::test::streamOfType(media::test::probeMovie(movies[0]), "video");
    EXPECT_FALSE(video.is_null());
    EXPECT_TRUE(appRunning());
}

} // namespace
} // namespace tamrix::test
