// One case of bench/preview_player: plays a composed recording through the preview player with
// sound on the default PulseAudio sink, then seeks exactly to random times, and prints one line of
// figures.
//   tamrix_preview WIDTH HEIGHT SCALE SECONDS SEEKS
#include "../ExportBenchRecording.h"
#include "platform/media/FileAsset.h"
#include "platform/media/Player.h"
#include "platform/pulse/PulseAudioOutput.h"
#include "render/SegmentComposition.h"
#include "render/ZoomCompositor.h"
#include "render/ZoomCompositorSetup.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kFps = 30;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The editor's main thread: the player's callbacks queue here and run in turn.
class MainQueue {
  public:
    media::Player::Executor executor() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            ready_.notify_one();
        };
    }

    // Runs callbacks until the condition holds (false at the deadline); `idle` runs at every wake.
    bool runUntil(const std::function<bool()>& condition, Clock::time_point deadline,
                  const std::function<void()>& idle = {}) {
        while (!condition()) {
            if (Clock::now() > deadline) return false;
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                ready_.wait_for(lock, 1ms, [&] { return !tasks_.empty(); });
                if (!tasks_.empty()) {
                    task = std::move(tasks_.front());
                    tasks_.pop_front();
                }
            }
            if (task) task();
            if (idle) idle();
        }
        return true;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
};

struct Shown {
    Clock::time_point at;
    media::Time time;
    media::Time clock; // the player's clock when the frame reached the main thread
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int run(int width, int height, double scale, int seconds, int seeks) {
    bench::RecordingShape shape;
    shape.width = width;
    shape.height = height;
    shape.seconds = seconds;
    shape.displayScale = scale;
    // As the recorder encodes: a key frame every second, which bounds what an exact seek decodes.
    shape.videoCodec = "-c:v libx264 -preset superfast -b:v 50M -g 60";
    shape.folderName = "tamrix-bench/preview-" + std::to_string(width) + "x" + std::to_string(height) + "-" +
                       std::to_string(seconds) + "s";
    const bench::Recording rec(shape);

    std::shared_ptr<media::FileAsset> asset = media::Asset::open(rec.movie);
    const media::AssetTrack track = asset->media::Asset::tracks(media::MediaType::video).at(0);
    auto item = std::make_shared<media::PlayerItem>(asset);
    item->setVideoComposition(tamrix::makeVideoComposition(*asset, track, kFps, width, height));
    tamrix::ZoomCompositorSetup setup;
    setup.clicks = rec.metadata.clickEvents;
    setup.videoSize = {static_cast<double>(width), static_cast<double>(height)};
    setup.backgroundSettings = rec.backgroundSettings;
    setup.displayScaleFactor = scale;
    setup.cursorPositions = rec.metadata.cursorPositions;
    setup.webcamURL = rec.folder / "webcam.mov";
    tamrix::configureZoomCompositor(item->customVideoCompositor(), setup);
    auto compositor = std::dynamic_pointer_cast<tamrix::ZoomCompositor>(item->customVideoCompositor());
    if (!compositor || !compositor->configuration()->renderer) {
        std::cerr << "no GPU renderer\n";
        return 1;
    }
    std::unique_ptr<media::AudioOutput> sound = pulse::PulseAudioOutput::makeIfAvailable();
    if (!sound) {
        std::cerr << "no sound server\n";
        return 1;
    }

    MainQueue main;
    media::Player player(item, main.executor(), std::move(sound));
    std::vector<Shown> shown;
    player.setVideoOutput([&](media::PixelBufferRef, media::Time time) {
        shown.push_back({Clock::now(), time, player.currentTime()});
    });
    int ends = 0;
    player.addPlayedToEndObserver([&] { ++ends; });
    std::string failure;
    player.addFailureObserver([&](std::string reason) { failure = std::move(reason); });
    auto failed = [&] {
        if (failure.empty()) return false;
        std::cerr << "the player failed: " << failure << "\n";
        return true;
    };
    if (!main.runUntil([&] { return !shown.empty() || !failure.empty(); }, Clock::now() + 30s) || failed()) {
        std::cerr << "no first frame\n";
        return 1;
    }
    // False when the seek did not finish.
    auto seekAndWait = [&](media::Time to) {
        std::optional<bool> finished;
        player.seek(to, [&](bool f) { finished = f; });
        return main.runUntil([&] { return finished.has_value(); }, Clock::now() + 30s) && *finished &&
               !failed();
    };

    // An idle null sink has rendered up to 2 s of silence ahead, which the first sound waits behind
    // (a hardware sink rewinds it); the sink keeps a short latency once a stream has played.
    player.setRate(1);
    main.runUntil([] { return false; }, Clock::now() + 3s);
    player.pause();
    if (!seekAndWait(media::Time::zero())) {
        std::cerr << "the rewind after the warm-up did not finish\n";
        return 1;
    }
    const int64_t lateBefore = player.lateFrameCount();

    // Playing, to the end. The clock is sampled between callbacks too, to see whether the sound
    // ever stalls.
    shown.clear();
    media::Time lastClock = player.currentTime();
    Clock::time_point clockMoved = Clock::now();
    double soundStallMs = 0;
    auto watchClock = [&] {
        media::Time now = player.currentTime();
        Clock::time_point at = Clock::now();
        if (now != lastClock || ends > 0) {
            lastClock = now;
            clockMoved = at;
        } else {
            soundStallMs = std::max(soundStallMs, millisecondsBetween(clockMoved, at));
        }
    };
    const double cpuBefore = cpuSeconds();
    const Clock::time_point started = Clock::now();
    player.setRate(1);
    if (!main.runUntil([&] { return ends > 0 || !failure.empty(); },
                       started + std::chrono::seconds(seconds + 30), watchClock) ||
        failed()) {
        std::cerr << "did not play to the end\n";
        return 1;
    }
    const double playSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    const double cpu = cpuSeconds() - cpuBefore;
    double maxGapMs = 0;
    double offsetSum = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) maxGapMs = std::max(maxGapMs, millisecondsBetween(shown[i - 1].at, shown[i].at));
        offsetSum += std::abs((shown[i].clock - shown[i].time).seconds()) * 1000;
    }
    const double offsetMs = shown.empty() ? 0.0 : offsetSum / static_cast<double>(shown.size());
    const double fps = static_cast<double>(shown.size()) / playSeconds;
    const int64_t late = player.lateFrameCount() - lateBefore;

    // Exact seeks while paused, as the editor seeks on an edit or a scrub.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> anywhere(0, asset->duration().seconds());
    std::vector<double> seekMs;
    int offFrame = 0;
    for (int i = 0; i < seeks; ++i) {
        const media::Time to = media::Time::fromSeconds(anywhere(random), 90000);
        shown.clear();
        const Clock::time_point asked = Clock::now();
        if (!seekAndWait(to)) {
            std::cerr << "a seek did not finish\n";
            return 1;
        }
        seekMs.push_back(millisecondsBetween(asked, Clock::now()));
        const int64_t frame = to.value * kFps / to.timescale;
        if (shown.empty() || shown.back().time != media::Time{frame, kFps, true}) ++offFrame;
    }

    std::printf("%dx%d fps=%.1f late=%lld maxgap_ms=%.1f offset_ms=%.1f seek_median_ms=%.1f "
                "seek_max_ms=%.1f cpu_s=%.1f sound_stall_ms=%.1f seeks_off_frame=%d\n",
                width, height, fps, static_cast<long long>(late), maxGapMs, offsetMs, median(seekMs),
                seekMs.empty() ? 0.0 : *std::max_element(seekMs.begin(), seekMs.end()), cpu, soundStallMs,
                offFrame);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: tamrix_preview WIDTH HEIGHT SCALE SECONDS SEEKS\n";
        return 2;
    }
    try {
        return run(std::stoi(argv[1]), std::stoi(argv[2]), std::stod(argv[3]), std::stoi(argv[4]),
                   std::stoi(argv[5]));
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
