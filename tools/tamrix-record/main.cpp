// tamrix-record: records N seconds of a mode into a recording folder and prints what was written.

#include "model/AppState.h"
#include "model/MetadataFile.h"
#include "platform/capture/XcbShareableContentProvider.h"
#include "platform/desktop/RandrScreenList.h"
#include "platform/desktop/XcbConnection.h"
#include "recording/ScreenRecorder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tamrix;

struct Options {
    double seconds = 5;
    CaptureMode mode = CaptureMode::screen;
    std::optional<uint32_t> windowID;
    CodableRect area;
    std::optional<uint32_t> displayID;
    bool systemAudio = false;
    bool microphone = false;
    bool webcam = false;
    std::optional<std::filesystem::path> folder;
};

const char* kUsage =
    "usage: tamrix-record [--seconds N] [--system-audio] [--mic] [--webcam] [--display ID]\n"
    "                     [--output FOLDER] screen | window ID | area X,Y,W,H\n"
    "Records N seconds (default 5; SIGINT, SIGTERM or SIGHUP stops early) into FOLDER, or into a new\n"
    "recording folder, writes metadata.json beside the movies and prints what was written. Area\n"
    "coordinates are points from the display's top-left corner. A recording that fails on the way (a\n"
    "full disk, the window closed) stops there, keeps what it has and exits with status 1.\n";

[[noreturn]] void usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "tamrix-record: " << problem << "\n";
    std::cerr << kUsage;
    std::exit(2);
}

template <typename T> T parseNumber(const std::string& text, const char* what) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        usage(std::string("bad ") + what + ": " + text);
    return value;
}

CodableRect parseArea(const std::string& text) {
    std::vector<double> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, ',');)
        parts.push_back(parseNumber<double>(part, "area"));
    if (parts.size() != 4 || parts[2] <= 0 || parts[3] <= 0) usage("an area is X,Y,W,H with W and H above 0");
    return CodableRect{parts[0], parts[1], parts[2], parts[3]};
}

Options parse(int argc, char** argv) {
    Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t i = 0;
    auto next = [&](const char* flag) {
        if (++i >= args.size()) usage(std::string(flag) + " needs a value");
        return args[i];
    };
    std::vector<std::string> positional;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--seconds")
            options.seconds = parseNumber<double>(next("--seconds"), "seconds");
        else if (arg == "--system-audio")
            options.systemAudio = true;
        else if (arg == "--mic")
            options.microphone = true;
        else if (arg == "--webcam")
            options.webcam = true;
        else if (arg == "--display")
            options.displayID = parseNumber<uint32_t>(next("--display"), "display");
        else if (arg == "--output")
            options.folder = next("--output");
        else if (arg == "--help" || arg == "-h")
            usage("");
        else if (arg.starts_with("--"))
            usage("unknown option " + arg);
        else
            positional.push_back(arg);
    }
    if (positional.empty()) usage("no mode given");
    if (positional[0] == "screen" && positional.size() == 1) {
        options.mode = CaptureMode::screen;
    } else if (positional[0] == "window" && positional.size() == 2) {
        options.mode = CaptureMode::window;
        options.windowID = parseNumber<uint32_t>(positional[1], "window id");
    } else if (positional[0] == "area" && positional.size() == 2) {
        options.mode = CaptureMode::area;
        options.area = parseArea(positional[1]);
    } else {
        usage("the mode is screen, window ID or area X,Y,W,H");
    }
    if (!(options.seconds > 0)) usage("seconds must be above 0");
    return options;
}

// What the recording flow would choose for the mode: the rectangle, the display and the window.
struct Target {
    CodableRect captureRect;
    uint32_t displayID = 0;
    std::optional<SelectedWindow> window;
};

Target chooseTarget(const Options& options) {
    desktop::RandrScreenList screenList;
    std::vector<desktop::Screen> screens = screenList.screens();
    std::optional<desktop::Screen> main = screenList.mainScreen();
    if (!main) throw std::runtime_error("The desktop has no screen");
    Target target;
    target.displayID = options.displayID.value_or(main->id);
    const desktop::Screen* screen = &*main;
    for (const desktop::Screen& s : screens)
        if (s.id == target.displayID) screen = &s;
    switch (options.mode) {
    case CaptureMode::screen:
        target.captureRect = CodableRect{0, 0, screen->frame.width, screen->frame.height};
        break;
    case CaptureMode::area:
        target.captureRect = options.area;
        break;
    case CaptureMode::window: {
        capture::ShareableContent content = capture::XcbShareableContentProvider().current();
        for (const capture::Window& window : content.windows) {
            if (window.windowID != *options.windowID) continue;
            target.captureRect =
                CodableRect{window.frame.x, window.frame.y, window.frame.width, window.frame.height};
            target.window =
                SelectedWindow{window.windowID, window.title.value_or(""),
                               window.owningApplication ? window.owningApplication->applicationName : ""};
            if (!options.displayID) {
                for (const desktop::Screen& s : screens) {
                    if (s.frame.intersects(window.frame)) {
                        target.displayID = s.id;
                        break;
                    }
                }
            }
        }
        if (!target.window)
            throw std::runtime_error("No window " + std::to_string(*options.windowID) + " on screen");
        break;
    }
    }
    return target;
}

// Sleeps until the time is up, a stop signal arrives (they are blocked from the start) or the
// recording is interrupted.
void waitFor(double seconds, const sigset_t& stopSignals, const std::atomic<bool>& interrupted) {
    using Clock = std::chrono::steady_clock;
    const auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (!interrupted.load()) {
        const auto left = std::min<Clock::duration>(end - Clock::now(), std::chrono::milliseconds(50));
        if (left <= Clock::duration::zero()) return;
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec timeout{static_cast<time_t>(nanoseconds / 1'000'000'000),
                         static_cast<long>(nanoseconds % 1'000'000'000)};
        if (sigtimedwait(&stopSignals, nullptr, &timeout) >= 0) return;
    }
}

// A desktop session always holds a connection to its X server. Held for the whole run, this one
// keeps a server that resets when its last client leaves from doing so between the connections that
// the recording opens and closes. A server that is just resetting refuses for a moment: try again.
std::unique_ptr<desktop::XcbConnection> openSession() {
    for (int attempt = 0;; ++attempt) {
        try {
            return std::make_unique<desktop::XcbConnection>();
        } catch (const desktop::XcbError&) {
            if (attempt == 20) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

void printFiles(const std::filesystem::path& folder) {
    std::cout << "Written to " << folder.string() << ":\n";
    std::vector<std::filesystem::directory_entry> entries(std::filesystem::directory_iterator(folder), {});
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries)
        std::cout << "  " << entry.path().filename().string() << "  " << entry.file_size() << " bytes\n";
}

void printFigures(const RecordingStats& s) {
    std::cout << "Frames:\n"
              << "  offered             " << s.framesOffered << "\n"
              << "  written             " << s.framesWritten << "\n"
              << "  dropped             " << s.framesDropped() << " (" << s.framesDroppedByStream
              << " by the stream, " << s.framesDroppedByWriter << " by the writer)\n";
}

void printSummary(const RecordingMetadata& m) {
    std::cout << "Metadata:\n"
              << "  duration (endTime)  " << m.endTime << " s\n"
              << "  captureRect         " << m.captureRect.x << ", " << m.captureRect.y << ", "
              << m.captureRect.width << " x " << m.captureRect.height << " points\n"
              << "  displayID           " << m.displayID << "\n"
              << "  displayScaleFactor  " << m.displayScaleFactor << "\n"
              << "  frameRate           " << m.frameRate << "\n"
              << "  cursorPositions     " << m.cursorPositions.size() << "\n"
              << "  clickEvents         " << m.clickEvents.size() << "\n"
              << "  hasSystemAudio      " << std::boolalpha << m.hasSystemAudio << "\n"
              << "  hasMicrophoneAudio  " << m.hasMicrophoneAudio << "\n"
              << "  hasWebcam           " << m.hasWebcam << "\n";
}

int record(const Options& options, const sigset_t& stopSignals) {
    const std::unique_ptr<desktop::XcbConnection> session = openSession();
    Target target = chooseTarget(options);
    std::filesystem::path folder = options.folder.value_or(AppState::makeRecordingDirectory());
    std::filesystem::create_directories(folder);
    ScreenRecorder recorder(folder / "recording.mov", target.captureRect, target.displayID, options.mode,
                            target.window, options.systemAudio, options.microphone, options.webcam);
    // Every interruption ends the run, as the application ends such a recording.
    std::atomic<bool> interrupted{false};
    recorder.setInterruptionHandler([&interrupted](const RecordingInterruption& interruption) {
        std::cerr << "tamrix-record: " << interruption.reason << "\n";
        interrupted = true;
    });
    std::cout << "Recording " << rawValue(options.mode) << " into " << folder.string() << std::endl;
    try {
        recorder.startCapture().get();
    } catch (const TamrixError& error) {
        const bool ownKind = error.kind() != TamrixError::Kind::captureStartFailed;
        std::cerr
            << "tamrix-record: "
            << (ownKind ? error : TamrixError::wrapping(TamrixError::Kind::captureStartFailed, error)).what()
            << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "tamrix-record: "
                  << TamrixError::wrapping(TamrixError::Kind::captureStartFailed, error).what() << "\n";
        return 1;
    }
    std::cout << "Started" << std::endl;
    waitFor(options.seconds, stopSignals, interrupted);
    RecordingResult result = recorder.stopCapture().get();
    if (result.error && result.error->kind() == TamrixError::Kind::noRecordingData) {
        std::cerr << "tamrix-record: " << result.error->what() << "\n";
        return 1;
    }
    writeMetadataFile(result.metadata, recorder.outputURL());
    printFiles(folder);
    printSummary(result.metadata);
    printFigures(result.stats);
    if (result.error) std::cerr << "tamrix-record: " << result.error->what() << "\n";
    return result.error || interrupted ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    // Blocked before any thread starts, so that only waitFor takes them (and a closed terminal stops
    // the recording as Ctrl-C does, instead of killing it).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        return record(options, stopSignals);
    } catch (const std::exception& error) {
        std::cerr << "tamrix-record: " << error.what() << "\n";
        return 1;
    }
}
