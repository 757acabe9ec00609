#include "ClicksAndFlashes.h"

#include "platform/capture/MonotonicClock.h"
#include "platform/capture/XTestSupport.h"

#include <chrono>
#include <cmath>

namespace tamrix::test {
namespace {

constexpr int kChunk = 240; // 5 ms

void sleepUntil(media::Time at) {
    const double wait = (at - capture::MonotonicClock::now()).seconds();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

} // namespace

ClicksAndFlashes::ClicksAndFlashes(const desktop::XcbConnection& connection, xcb_window_t window)
    : connection_(connection), window_(window) {
    pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, 1};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = kChunk * 4 * 20; // 100 ms ahead of the sink: no underruns on a busy machine
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    int error = 0;
    stream_ = pa_simple_new(nullptr, "Tamrix sync test", PA_STREAM_PLAYBACK, nullptr, "clicks", &spec,
                            nullptr, &attr, &error);
}

ClicksAndFlashes::~ClicksAndFlashes() {
    stop();
    if (stream_) pa_simple_free(stream_);
}

void ClicksAndFlashes::start(double seconds) {
    audio_ = std::thread([this, seconds] { play(seconds); });
    flashes_ = std::thread([this] { flash(); });
}

void ClicksAndFlashes::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (audio_.joinable()) audio_.join();
    if (flashes_.joinable()) flashes_.join();
}

void ClicksAndFlashes::play(double seconds) {
    const auto total = static_cast<int64_t>(seconds * kRate);
    std::vector<float> chunk(kChunk);
    for (int64_t at = 0; at < total && !stopping_; at += kChunk) {
        // In whole chunks, so that each click starts in exactly one: 1 s into every 2 s, and 0 to 45 ms
        // later by turns, so that the flashes meet the screen's frames at every phase of them instead
        // of at one that wanders only as slowly as the sound device's clock.
        const int64_t slot = at / (kEventInterval * kRate);
        const int64_t phase = at % (kEventInterval * kRate);
        const int64_t clickAt = kRate + (slot % 10) * kChunk;
        const bool clickStarts = phase == clickAt;
        const bool inClick = phase >= clickAt && phase < clickAt + kClickSamples;
        for (int i = 0; i < kChunk; ++i)
            chunk[i] = inClick ? 0.8f * static_cast<float>(std::sin(2 * M_PI * 2000 * (at + i) / kRate)) : 0;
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

void ClicksAndFlashes::flash() {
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
        const media::Time before = capture::MonotonicClock::now();
        paint(0xFFFFFF);
        const media::Time after = capture::MonotonicClock::now();
        lit_ = true;
        // The server painted it somewhere between the request and its answer.
        events_.push_back(
            Event{at, before + media::Time{(after - before).convertScale(1'000'000).value / 2, 1'000'000}});
        sleepUntil(at + media::Time{1, 5});
        lit_ = false;
        paint(0x000000);
    }
}

void ClicksAndFlashes::paint(uint32_t colour) {
    xcb_change_window_attributes(connection_.get(), window_, XCB_CW_BACK_PIXEL, &colour);
    xcb_clear_area(connection_.get(), 0, window_, 0, 0, 0, 0);
    capture::testing::sync(connection_);
}

} // namespace tamrix::test
