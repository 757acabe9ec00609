#pragma once

#include "platform/desktop/XcbConnection.h"
#include "platform/media/Time.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <pulse/simple.h>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace tamrix::test {

// Plays a click about every 2 s into the default sink and flashes a window white at the instant each click
// is heard, as the sound server reports its playback latency. On a busy machine a flash can come late;
// each event keeps when its click was heard and when its flash was shown, so that a movie is held to
// what really happened.
class ClicksAndFlashes {
  public:
    static constexpr int kRate = 48000;
    static constexpr int kEventInterval = 2;         // seconds
    static constexpr int kClickSamples = kRate / 50; // 20 ms

    ClicksAndFlashes(const desktop::XcbConnection& connection, xcb_window_t window);
    ~ClicksAndFlashes();
    bool ready() const { return stream_ != nullptr; }

    struct Event {
        media::Time heard;
        media::Time shown;
    };
    // After stop().
    const std::vector<Event>& events() const { return events_; }
    // Whether the window is white now (from just after its paint until just before it turns black).
    bool lit() const { return lit_.load(); }

    void start(double seconds);
    void stop();

  private:
    void play(double seconds);
    void flash();
    void paint(uint32_t colour);

    const desktop::XcbConnection& connection_;
    xcb_window_t window_;
    pa_simple* stream_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> lit_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<media::Time> pending_;
    std::vector<Event> events_; // on the flash thread until stop()
    std::thread audio_;
    std::thread flashes_;
};

} // namespace tamrix::test
