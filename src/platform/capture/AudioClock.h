#pragma once

#include <cstdint>
#include <optional>

namespace capture {

// Stamps blocks of audio from a device whose clock is not ours. Stamps count samples, so that blocks
// follow each other without gaps or overlaps, and are pulled gently towards the capture times the stream
// measures, so that over a long recording the device clock cannot drift away from MonotonicClock (and the
// video): the error stays near the measurement noise filtered over about a second. A measurement far off
// the count (lost audio, a suspended device) starts the count again from it.
class AudioClock {
  public:
    explicit AudioClock(int sampleRate);

    // measuredNanoseconds: when the block's first frame was captured, on MonotonicClock, as the stream's
    // timing and latency tell. Returns the stamp for the block.
    int64_t stamp(int64_t measuredNanoseconds, int frameCount);
    // Frames the device reported as lost (a hole in the stream): counted as if delivered.
    void skip(int frameCount);

    // A measurement this far from the count restarts it.
    static constexpr int64_t kResyncNanoseconds = 100'000'000;
    // How quickly the count follows the measurements.
    static constexpr double kSmoothingSeconds = 1.0;

  private:
    int64_t expected() const;

    int sampleRate_;
    std::optional<int64_t> base_; // stamp of frame 0 of the count
    int64_t frames_ = 0;          // frames counted since base_
    double offset_ = 0;           // filtered measurement minus count, nanoseconds
};

} // namespace capture
