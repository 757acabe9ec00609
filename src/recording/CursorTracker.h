#pragma once

#include "model/ClickEvent.h"
#include "model/CursorPosition.h"
#include "platform/capture/ClickMonitor.h"
#include "platform/capture/PointerSampler.h"
#include "platform/desktop/Rect.h"
#include "platform/media/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace media {
class SerialQueue;
}

namespace tamrix {

// Records, for one recording, where the pointer is every 16 ms and each left and right press, in
// points from the capture rectangle's top-left corner and seconds since the tracker was made. Both
// lists live on the serial queue "com.tamrix.cursor". Started once, stopped at most once.
class CursorTracker {
  public:
    static constexpr std::chrono::milliseconds kSampleInterval{16};
    // A sampler or monitor that cannot start or that breaks; its list then stops growing.
    using ErrorHandler = std::function<void(const std::string& error)>;

    // captureRect: in the desktop's points; only its top-left corner takes part. onError runs on the
    // tracker's queue or, for a failed start, on the caller's thread. Starts nothing.
    CursorTracker(desktop::Rect captureRect, std::unique_ptr<capture::PointerSampler> sampler,
                  std::unique_ptr<capture::ClickMonitor> clickMonitor, ErrorHandler onError = {});
    // Stops, and keeps the lists until what was queued has run.
    ~CursorTracker();
    CursorTracker(const CursorTracker&) = delete;
    CursorTracker& operator=(const CursorTracker&) = delete;

    // The first sample is taken at once. A sampler or monitor that cannot run is reported and leaves its
    // list empty; the other still runs.
    void start();
    // Safe to call twice, or before start.
    void stop();

    // Copies, taken on the queue: after stop they hold everything recorded before it.
    std::vector<CursorPosition> positions() const;
    std::vector<ClickEvent> clicks() const;

    // On MonotonicClock: the instant the timestamps count from.
    media::Time startTime() const { return startTime_; }

  private:
    void samplePosition(const capture::PointerSample& sample);
    void recordClick(const capture::PointerPress& press);
    double secondsSinceStart(media::Time time) const;

    void report(const std::string& error) const;

    const desktop::Rect captureRect_;
    const ErrorHandler onError_;
    const media::Time startTime_;
    std::unique_ptr<media::SerialQueue> queue_;
    std::vector<CursorPosition> positions_; // on queue_ only
    std::vector<ClickEvent> clicks_;        // on queue_ only
    std::unique_ptr<capture::PointerSampler> sampler_;
    std::unique_ptr<capture::ClickMonitor> clickMonitor_;
};

} // namespace tamrix
