// Opens the editor (offscreen) on a 10-minute 1080p60 recording with a webcam, system audio, an image
// background, zooms and cursor samples, and times what a user waits for. The last line sums it up.
#include "ExportBenchRecording.h"
#include "editor/EditorView.h"
#include "editor/PlayerView.h"
#include "editor/VideoPreviewArea.h"
#include "model/AppState.h"
#include "platform/media/Player.h"
#include "platform/pulse/PulseAudioOutput.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tamrix;

constexpr double recordingSeconds = 600;

struct LongRecording {
    fs::path folder = fs::temp_directory_path() / "tamrix-bench" / "editor-10min";
    fs::path movie = folder / "recording.mov";
    fs::path background = folder / "background.png";
    RecordingMetadata metadata;

    LongRecording() {
        fs::create_directories(folder);
        const std::string ff = "ffmpeg -nostdin -loglevel error -y ";
        const std::string length = std::to_string(int(recordingSeconds));
        // A key frame every second, as the recorder writes them.
        if (!fs::exists(movie))
            bench::run(ff + "-f lavfi -i testsrc2=size=1920x1080:rate=60:duration=" + length +
                       " -f lavfi -i sine=frequency=440:sample_rate=48000:duration=" + length +
                       " -c:v libx264 -preset ultrafast -g 60 -b:v 20M -pix_fmt yuv420p -c:a aac -ac 2 "
                       "-b:a 128k '" +
                       movie.string() + ".part.mov' && mv '" + movie.string() + ".part.mov' '" +
                       movie.string() + "'");
        if (!fs::exists(folder / "webcam.mov"))
            bench::run(ff + "-f lavfi -i testsrc=size=640x480:rate=30:duration=" + length +
                       " -c:v libx264 -preset ultrafast -g 30 -b:v 2M -pix_fmt yuv420p '" +
                       (folder / "webcam.mov").string() + "'");
        if (!fs::exists(background))
            bench::run(ff + "-f lavfi -i gradients=size=1920x1080:seed=7 -frames:v 1 '" +
                       background.string() + "'");
        metadata.endTime = recordingSeconds;
        metadata.hasWebcam = true;
        metadata.hasSystemAudio = true;
        for (double t = 5; t < recordingSeconds; t += 30) {
            ClickEvent click;
            click.timestamp = t;
            click.x = 300 + std::fmod(t * 37, 1300);
            click.y = 200 + std::fmod(t * 23, 700);
            click.zoomLevel = 2.0;
            metadata.clickEvents.push_back(click);
        }
        for (int i = 0; i * 0.016 <= recordingSeconds; ++i) {
            const double t = i * 0.016;
            metadata.cursorPositions.push_back(
                {960 + 700 * std::sin(t * 0.9), 540 + 400 * std::cos(t * 1.3), t});
        }
    }
};

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 60'000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const LongRecording recording;

    AppState state(1);
    state.setMetadata(recording.metadata);
    state.setEditableClickEvents(recording.metadata.clickEvents);
    BackgroundSettings background;
    background.type = BackgroundImageSource{"Bench", recording.background, std::nullopt, false};
    state.setBackgroundSettings(background);

    QElapsedTimer clock;
    clock.start();
    EditorView view({recording.movie, recording.metadata, state, {}, {}, {}, {}},
                    [] { return pulse::PulseAudioOutput::makeIfAvailable(); });
    view.resize(1400, 900);
    view.show();
    int frames = 0;
    bool connected = false;
    if (!waitUntil([&] {
            PlayerView* shown = view.previewArea()->playerView();
            if (shown && !connected) {
                QObject::connect(shown, &PlayerView::frameShown, [&] { ++frames; });
                connected = true;
            }
            return frames > 0;
        })) {
        std::fprintf(stderr, "no first frame\n");
        return 1;
    }
    const double openMs = clock.nsecsElapsed() / 1e6;
    std::printf("open: %.1f ms to the first composed frame\n", openMs);

    // Each edit, then the time until its frame is shown.
    const auto redrawAfter = [&](const std::function<void()>& edit) {
        const int before = frames;
        QElapsedTimer t;
        t.start();
        edit();
        if (!waitUntil([&] { return frames > before; })) return -1.0;
        return t.nsecsElapsed() / 1e6;
    };
    const auto sidebarChanges = [&](const char* where) {
        std::vector<double> times;
        for (int i = 0; i < 50; ++i) {
            BackgroundSettings settings = state.backgroundSettings();
            switch (i % 3) {
            case 0:
                settings.padding = (i % 2) ? 0.08 : 0.12;
                break;
            case 1:
                settings.cornerRadius = (i % 2) ? 32 : 16;
                break;
            case 2:
                settings.type = (i % 2) ? BackgroundType{BackgroundColor{0.2, 0.3, 0.5}}
                                        : BackgroundType{background.type};
                break;
            }
            times.push_back(redrawAfter([&] { state.setBackgroundSettings(settings); }));
        }
        std::vector<double> kinds[3];
        for (std::size_t i = 0; i < times.size(); ++i)
            kinds[i % 3].push_back(times[i]);
        std::printf("redraw after a sidebar change at %s: median %.1f ms, max %.1f ms (padding %.1f, "
                    "corner %.1f, background %.1f)\n",
                    where, median(times), maximum(times), median(kinds[0]), median(kinds[1]),
                    median(kinds[2]));
        return median(times);
    };
    const double redrawMedian = sidebarChanges("0:00");
    redrawAfter([&] { view.timeObserver().seekToFraction(540 / recordingSeconds); });
    const double redrawLate = sidebarChanges("9:00");

    // A zoom block dragged at 60 events per second for 3 s.
    std::vector<double> dragTimes;
    {
        std::vector<ClickEvent> clicks = state.editableClickEvents();
        const std::size_t k = 18; // the zoom near 9:00
        std::vector<std::pair<qint64, int>> events;
        QElapsedTimer t;
        t.start();
        QTimer timer;
        int sent = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            clicks[k].timestamp += 0.02;
            state.setEditableClickEvents(clicks);
            events.emplace_back(t.nsecsElapsed(), frames);
            ++sent;
        });
        std::vector<qint64> frameTimes;
        QObject scope; // ends the connection with the block
        QObject::connect(view.previewArea()->playerView(), &PlayerView::frameShown, &scope,
                         [&] { frameTimes.push_back(t.nsecsElapsed()); });
        timer.start(1000 / 60);
        waitUntil([&] { return sent >= 180; });
        timer.stop();
        waitUntil([&] { return !frameTimes.empty() && frameTimes.back() > events.back().first; }, 5000);
        for (const auto& [when, framesThen] : events) {
            auto next = std::upper_bound(frameTimes.begin(), frameTimes.end(), when);
            if (next != frameTimes.end()) dragTimes.push_back((*next - when) / 1e6);
        }
        std::printf("zoom drag: %d events, %zu frames, redraw median %.1f ms, max %.1f ms\n", sent,
                    frameTimes.size(), median(dragTimes), maximum(dragTimes));
    }

    // Playback with everything on, 10 s from 1:00.
    redrawAfter([&] { view.timeObserver().seekToFraction(60 / recordingSeconds); });
    const int before = frames;
    const int64_t lateBefore = view.player()->lateFrameCount();
    QElapsedTimer playing;
    playing.start();
    view.timeObserver().togglePlayPause();
    waitUntil([&] { return playing.elapsed() >= 10'000; }, 15'000);
    view.player()->pause();
    const double fps = (frames - before) / (playing.nsecsElapsed() / 1e9);
    std::printf("playback: %.1f fps, %lld late\n", fps,
                static_cast<long long>(view.player()->lateFrameCount() - lateBefore));

    std::printf("open_ms=%.0f redraw_median_ms=%.1f redraw_late_ms=%.1f drag_redraw_ms=%.1f\n", openMs,
                redrawMedian, redrawLate, median(dragTimes));
    return 0;
}
