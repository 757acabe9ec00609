// tamrix_av_drift: records minutes of a window that flashes white at the instants a click is played into
// the default sink, then measures how far apart picture and sound are in the movies, at the start, at the
// end and per hour. Run through bench/av_drift, which gives it a display and a sound server of its own.

#include "ClicksAndFlashes.h"
#include "MovieEvents.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/capture/TestCameraSource.h"
#include "platform/capture/XTestSupport.h"
#include "platform/desktop/RandrScreenList.h"
#include "recording/ScreenRecorder.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tamrix;
using test::ClicksAndFlashes;

struct Options {
    double minutes = 10;
    std::filesystem::path folder;
};

[[noreturn]] void usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "tamrix_av_drift: " << problem << "\n";
    std::cerr << "usage: tamrix_av_drift [--minutes N] --output FOLDER\n";
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) usage(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--minutes") {
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.minutes);
            if (error != std::errc() || end != value.data() + value.size() || !(options.minutes > 0))
                usage("bad minutes: " + value);
        } else if (arg == "--output") {
            options.folder = value;
        } else {
            usage("unknown option " + arg);
        }
    }
    if (options.folder.empty()) usage("no output folder");
    return options;
}

// One event as it happened on the desktop: when its click was heard and when its flash could be seen.
struct Truth {
    double heard = 0; // seconds on MonotonicClock
    double shown = 0;
};

// Picture and sound events of one movie (or two movies that share the start), against the truth.
struct Pairing {
    std::string name;
    std::vector<double> flashes; // movie seconds
    std::vector<double> clicks;
    std::vector<Truth> truth;
};

// The movie's event nearest to when it should be, if within half the interval.
std::optional<double> nearest(const std::vector<double>& times, double expected) {
    std::optional<double> best;
    for (double t : times)
        if (std::abs(t - expected) < ClicksAndFlashes::kEventInterval / 4.0 &&
            (!best || std::abs(t - expected) < std::abs(*best - expected)))
            best = t;
    return best;
}

struct Figures {
    double startMs = NAN;
    double endMs = NAN;
    double driftMsPerHour = NAN;
};

// Offsets are sound minus picture in the movie less the same on the desktop: positive when the movie's
// sound comes late. Start and end are the means over the first and last minute, the drift the slope of
// a least-squares line through all events.
Figures measure(const Pairing& p, std::ostream& csv) {
    Figures figures;
    if (p.truth.empty() || p.flashes.empty() || p.clicks.empty()) {
        std::cout << p.name << ": no events in the movie\n";
        return figures;
    }
    // The first flash in the movie is the first event's: the events start after the recording.
    const double anchor = p.flashes.front() - p.truth.front().shown;
    std::vector<double> at, offset;
    std::vector<double> flashAt, clickAt, shownAt, heardAt;
    for (const Truth& t : p.truth) {
        const std::optional<double> flash = nearest(p.flashes, t.shown + anchor);
        const std::optional<double> click = nearest(p.clicks, t.heard + anchor);
        if (!flash || !click) continue;
        at.push_back(t.heard - p.truth.front().heard);
        offset.push_back(((*click - *flash) - (t.heard - t.shown)) * 1000);
        csv << '"' << p.name << "\"," << at.back() << ',' << offset.back() << '\n';
        flashAt.push_back(*flash);
        clickAt.push_back(*click);
        shownAt.push_back(t.shown);
        heardAt.push_back(t.heard);
    }
    const size_t n = at.size();
    if (n < 2) {
        std::cout << p.name << ": fewer than two events matched\n";
        return figures;
    }
    double meanT = 0, meanO = 0;
    for (size_t i = 0; i < n; ++i) {
        meanT += at[i] / n;
        meanO += offset[i] / n;
    }
    double stt = 0, sto = 0;
    for (size_t i = 0; i < n; ++i) {
        stt += (at[i] - meanT) * (at[i] - meanT);
        sto += (at[i] - meanT) * (offset[i] - meanO);
    }
    const double slope = stt > 0 ? sto / stt : 0; // ms per second
    double residual = 0;
    for (size_t i = 0; i < n; ++i) {
        const double r = offset[i] - (meanO + slope * (at[i] - meanT));
        residual += r * r;
    }
    const double sd = std::sqrt(residual / static_cast<double>(std::max<size_t>(n - 2, 1)));
    const double slopeError = stt > 0 ? sd / std::sqrt(stt) : 0;
    auto meanWhere = [&](auto inside) {
        double sum = 0;
        int count = 0;
        for (size_t i = 0; i < n; ++i)
            if (inside(at[i])) {
                sum += offset[i];
                ++count;
            }
        return count ? sum / count : NAN;
    };
    const double span = at.back();
    figures.startMs = meanWhere([](double t) { return t < 60; });
    figures.endMs = meanWhere([&](double t) { return t > span - 60; });
    figures.driftMsPerHour = slope * 3600;
    // How much longer than on the desktop each timeline ran between the first and the last event.
    const double pictureStretch =
        ((flashAt.back() - flashAt.front()) - (shownAt.back() - shownAt.front())) * 1000;
    const double soundStretch =
        ((clickAt.back() - clickAt.front()) - (heardAt.back() - heardAt.front())) * 1000;
    std::printf("%s: %zu of %zu events (%zu flashes, %zu clicks in the movie) over %.0f s\n", p.name.c_str(),
                n, p.truth.size(), p.flashes.size(), p.clicks.size(), span);
    std::printf(
        "  offset at the start %+.1f ms, at the end %+.1f ms, drift %+.1f ms per hour (+-%.1f), sd %.1f "
        "ms\n",
        figures.startMs, figures.endMs, figures.driftMsPerHour, slopeError * 3600, sd);
    std::printf("  timelines against the desktop: picture %+.1f ms, sound %+.1f ms\n", pictureStretch,
                soundStretch);
    return figures;
}

int run(const Options& options) {
    desktop::XcbConnection connection;
    desktop::RandrScreenList screens;
    const std::optional<desktop::Screen> screen = screens.mainScreen();
    if (!screen) throw std::runtime_error("The desktop has no screen");
    const desktop::Rect area{screen->frame.width - 320, 100, 160, 120};
    capture::testing::TestWindow window(connection,
                                        capture::testing::TestWindow::otherApp(area, 0x000000, "Flashes"));
    ClicksAndFlashes events(connection, window.id());
    if (!events.ready()) throw std::runtime_error("No playback stream");

    // The camera sees the window: each frame white while it is lit, and when it first saw each flash.
    std::mutex seenMutex;
    std::vector<double> cameraSaw;
    bool cameraWasLit = false;
    CaptureServices services = CaptureServices::system();
    services.makeCamera = [&] {
        auto camera = std::make_unique<capture::TestCameraSource>();
        camera->setColourSource([&]() -> uint32_t {
            const bool lit = events.lit();
            std::lock_guard lock(seenMutex);
            if (lit && !cameraWasLit) cameraSaw.push_back(capture::MonotonicClock::now().seconds());
            cameraWasLit = lit;
            return lit ? 0xFFFFFF : 0x000000;
        });
        return camera;
    };

    std::filesystem::create_directories(options.folder);
    const std::filesystem::path movie = options.folder / "recording.mov";
    const std::filesystem::path webcamMovie = options.folder / "webcam.mov";
    ScreenRecorder recorder(movie, CodableRect{0, 0, screen->frame.width, screen->frame.height}, screen->id,
                            CaptureMode::screen, std::nullopt, true, true, true, services);
    const double seconds = options.minutes * 60;
    std::printf("Recording %.0f s of %g x %g with system audio, microphone and the test camera\n", seconds,
                screen->frame.width, screen->frame.height);
    std::fflush(stdout);
    recorder.startCapture().get();
    const double started = capture::MonotonicClock::now().seconds();
    events.start(seconds);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double stopping = capture::MonotonicClock::now().seconds();
    const RecordingResult result = recorder.stopCapture().get();
    events.stop();
    std::printf("Frames: %lld written, %lld dropped\n", static_cast<long long>(result.stats.framesWritten),
                static_cast<long long>(result.stats.framesDropped()));
    if (result.error) std::printf("Recording error: %s\n", result.error->what());

    // Events near the stop may be cut off.
    std::vector<Truth> screenTruth, cameraTruth;
    for (const ClicksAndFlashes::Event& e : events.events()) {
        const Truth t{e.heard.seconds(), e.shown.seconds()};
        if (t.heard < started || t.shown < started || t.heard > stopping - 1 || t.shown > stopping - 1)
            continue;
        screenTruth.push_back(t);
        // The camera's first lit frame after this flash.
        for (double saw : cameraSaw)
            if (saw >= t.shown - 0.01 && saw < t.shown + 1) {
                cameraTruth.push_back(Truth{t.heard, saw});
                break;
            }
    }

    // Inside the window's edges.
    const desktop::Rect part{area.x + 8, area.y + 8, area.width - 16, area.height - 16};
    const std::vector<double> screenFlashes = test::flashTimes(movie, part);
    const std::vector<double> systemClicks = test::clickTimes(movie, 0);
    const std::vector<double> micClicks = test::clickTimes(movie, 1);
    const std::vector<double> webcamFlashes = test::flashTimes(webcamMovie);
    // Each event's offset, for a closer look.
    std::ofstream csv(options.folder / "offsets.csv");
    csv << "movie,seconds,offset_ms\n";
    measure({"webcam movie, microphone", webcamFlashes, micClicks, cameraTruth}, csv);
    measure({"screen movie, microphone", screenFlashes, micClicks, screenTruth}, csv);
    const Figures figures =
        measure({"screen movie, system audio", screenFlashes, systemClicks, screenTruth}, csv);
    std::printf("start_ms=%.1f end_ms=%.1f drift_ms_per_hour=%.1f\n", figures.startMs, figures.endMs,
                figures.driftMsPerHour);
    return std::isnan(figures.driftMsPerHour) ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    try {
        return run(options);
    } catch (const std::exception& error) {
        std::cerr << "tamrix_av_drift: " << error.what() << "\n";
        return 1;
    }
}
