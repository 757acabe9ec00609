#include "LiveSupport.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/media/MovieProbe.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <pulse/simple.h>
#include <sstream>
#include <thread>

namespace tamrix {
namespace {

using namespace test;
using namespace std::chrono_literals;
using capture::testing::TestWindow;

constexpr int kRate = 48000;
constexpr int kChunk = 240; // 5 ms
constexpr double kEventInterval = 2.0;
constexpr double kClickLength = 0.02;

// Plays a click every 2 s into the default sink and flashes a window white at the instant each click
// is heard, as the sound server reports its playback latency.
class ClicksAndFlashes {
  public:
    ClicksAndFlashes(const desktop::XcbConnection& connection, xcb_window_t window)
        : connection_(connection), window_(window) {
        pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = kChunk * 4 * 4; // 20 ms ahead of the sink
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        int error = 0;
        stream_ = pa_simple_new(nullptr, "Tamrix sync test", PA_STREAM_PLAYBACK, nullptr, "clicks", &spec,
                                nullptr, &attr, &error);
    }
    ~ClicksAndFlashes() {
        stop();
        if (stream_) pa_simple_free(stream_);
    }
    bool ready() const { return stream_ != nullptr; }

    void start(double seconds) {
        audio_ = std::thread([this, seconds] { play(seconds); });
        flashes_ = std::thread([this] { flash(); });
    }
    void stop() {
        stopping_ = true;
        changed_.notify_all();
        if (audio_.joinable()) audio_.join();
        if (flashes_.joinable()) flashes_.join();
    }

  private:
    void play(double seconds) {
        const auto total = static_cast<int64_t>(seconds * kRate);
        std::vector<float> chunk(kChunk);
        for (int64_t at = 0; at < total && !stopping_; at += kChunk) {
            const double t = static_cast<double>(at) / kRate;
            const double phase = std::fmod(t, kEventInterval);
            const bool clickStarts = phase >= 1.0 && phase < 1.0 + static_cast<double>(kChunk) / kRate;
            const bool inClick = phase >= 1.0 && phase < 1.0 + kClickLength;
            for (int i = 0; i < kChunk; ++i)
                chunk[i] =
                    inClick ? 0.8f * static_cast<float>(std::sin(2 * M_PI * 2000 * (at + i) / kRate)) : 0;
            int error = 0;
            if (pa_simple_write(stream_, chunk.data(), chunk.size() * sizeof(float), &error) < 0) return;
            if (clickStarts) {
                // The chunk just written starts playing after everything queued before it.
                const pa_usec_t latency = pa_simple_get_latency(stream_, &error);
                const media::Time heard =
                    capture::MonotonicClock::now() +
                    media::Time{static_cast<int64_t>(latency) - kChunk * 1'000'000 / kRate, 1'000'000};
                std::lock_guard lock(mutex_);
                pending_.push_back(heard);
                changed_.notify_all();
            }
        }
        int error = 0;
        pa_simple_drain(stream_, &error);
    }

    void flash() {
        for (;;) {
            media::Time at;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
                if (pending_.empty()) return;
                at = pending_.front();
                pending_.pop_front();
            }
            sleepUntil(at);
            paint(0xFFFFFF);
            sleepUntil(at + media::Time{1, 5});
            paint(0x000000);
        }
    }

    static void sleepUntil(media::Time at) {
        const double wait = (at - capture::MonotonicClock::now()).seconds();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }

    void paint(uint32_t colour) {
        xcb_change_window_attributes(connection_.get(), window_, XCB_CW_BACK_PIXEL, &colour);
        xcb_clear_area(connection_.get(), 0, window_, 0, 0, 0, 0);
        capture::testing::sync(connection_);
    }

    const desktop::XcbConnection& connection_;
    xcb_window_t window_;
    pa_simple* stream_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<media::Time> pending_;
    std::thread audio_;
    std::thread flashes_;
};

// Presentation times at which the recorded window turns white.
std::vector<double> flashTimes(const std::filesystem::path& movie) {
    // Each frame with its own time and mean brightness.
    const std::string frames = output("ffprobe -v error -f lavfi -i 'movie=" + movie.string() +
                                      ",scale=1:1,format=gray,signalstats' -show_entries "
                                      "frame=pts_time:frame_tags=lavfi.signalstats.YAVG -of csv=p=0");
    std::vector<double> onsets;
    std::stringstream lines(frames);
    double previous = 255;
    for (std::string line; std::getline(lines, line);) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        const double time = std::stod(line.substr(0, comma));
        const double level = std::stod(line.substr(comma + 1));
        if (previous < 64 && level > 192) onsets.push_back(time);
        previous = level;
    }
    return onsets;
}

// Times at which a click begins in the movie's audio.
std::vector<double> clickTimes(const std::filesystem::path& movie) {
    const double start =
        number(media::test::streamOfType(media::test::probeMovie(movie), "audio"), "start_time");
    std::vector<float> samples = media::test::decodeAudioMono(movie);
    std::vector<double> onsets;
    int64_t lastLoud = -kRate;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < 0.2f) continue;
        // The first loud sample after half a second of quiet.
        if (static_cast<int64_t>(i) - lastLoud > kRate / 2)
            onsets.push_back(start + static_cast<double>(i) / kRate);
        lastLoud = static_cast<int64_t>(i);
    }
    return onsets;
}

// A window flashing at the instants a click is heard shows both within 40 ms of each other in the
// movie, at its start and after a minute.
TEST_F(LiveRecordingTest, PictureAndSoundStayInStepForAMinute) {
    TAMRIX_REQUIRE_SOUND_SERVER();
    TestWindow window(*connection_, TestWindow::otherApp({1600, 100, 160, 120}, 0x000000, "Flashes"));
    ClicksAndFlashes events(*connection_, window.id());
    ASSERT_TRUE(events.ready()) << "no playback stream";
    auto recorder = makeRecorder(CaptureMode::area, CodableRect{1600, 100, 160, 120}, std::nullopt, true);
    constexpr double kSeconds = 62;
    record(*recorder, std::chrono::milliseconds(static_cast<int>(kSeconds * 1000)),
           [&] { events.start(kSeconds); });
    events.stop();

    std::vector<double> flashes = flashTimes(movie());
    std::vector<double> clicks = clickTimes(movie());
    ASSERT_GE(flashes.size(), 28u);
    ASSERT_GE(clicks.size(), 28u);
    auto offsetAt = [&](double flash) {
        double best = 1e9;
        for (double click : clicks)
            if (std::abs(click - flash) < std::abs(best)) best = click - flash;
        return best;
    };
    for (size_t i :
         {size_t{0}, size_t{1}, size_t{2}, flashes.size() - 3, flashes.size() - 2, flashes.size() - 1})
        EXPECT_LT(std::abs(offsetAt(flashes[i])), 0.040)
            << "flash at " << flashes[i] << " s, sound " << offsetAt(flashes[i]) * 1000 << " ms off";
}

} // namespace
} // namespace tamrix
