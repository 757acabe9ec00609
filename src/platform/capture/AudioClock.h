#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace capture {

// Stamps blocks of audio from a device whose clock is not ours. Stamps count samples, so that blocks
// follow each other without gaps or overlaps and a steady device gives a steady stream; the capture
// times the stream measures, filtered over a fraction of a second, hold the count to MonotonicClock
// (and so to the video): once the two differ by more than kToleranceNanoseconds, frames are inserted
// into the blocks or dropped from them, a few at a time, until they agree again. A measurement far off
// the count for a while (lost audio, a suspended device) starts the count again from it.
class AudioClock {
  public:
    explicit AudioClock(int sampleRate);

    struct Stamp {
        int64_t nanoseconds = 0; // when the block's first frame was captured, on MonotonicClock
        // Frames to insert into the block (above 0) or drop from it (below 0) before it is used; the next
        // stamp counts the block's frames with this added.
        int correction = 0;
    };

    // measuredNanoseconds: when the block's first frame was captured, on MonotonicClock, as the stream's
    // timing and latency tell.
    Stamp stamp(int64_t measuredNanoseconds, int frameCount);
    // Frames the device reported as lost (a hole in the stream): counted as if delivered.
    void skip(int frameCount);

    // Measurements this far from the count for this much audio restart it. A stalled reader's measurements
    // come late by the stall, the first ones most, so that a single far one says nothing.
    static constexpr int64_t kResyncNanoseconds = 100'000'000;
    static constexpr int64_t kResyncHoldNanoseconds = 100'000'000;
    // How quickly the filtered measurement follows the raw ones, each counted as at most this far off.
    static constexpr double kSmoothingSeconds = 0.25;
    static constexpr int64_t kOutlierNanoseconds = 2'000'000;
    // The count is left alone while it stays this close to the filtered measurement...
    static constexpr int64_t kToleranceNanoseconds = 2'000'000;
    // ...and beyond it is brought back at the difference over this many seconds,
    static constexpr double kCorrectionSeconds = 1.0;
    // never faster than this share of the frames (a device this far off is broken, not drifting).
    static constexpr double kMaxCorrectionRate = 0.005;

    // The most frames a block of frameCount frames is corrected by.
    static int maxCorrection(int frameCount);

  private:
    int64_t expected() const;
    void restart(int64_t measuredNanoseconds);
    int correctionFor(int frameCount);

    int sampleRate_;
    std::optional<int64_t> base_; // stamp of frame 0 of the count
    int64_t frames_ = 0;          // frames counted since base_, corrections included
    double offset_ = 0;           // filtered measurement minus count, nanoseconds
    double owed_ = 0;             // fraction of a frame of correction not yet applied
    int64_t farFrames_ = 0;       // frames stamped since the measurements went far off the count
};

// Inserts (correction above 0) or drops frames of an interleaved block, spread evenly over it; an
// inserted frame repeats its neighbour, so that the sound has no step.
void applyCorrection(std::vector<float>& samples, int channels, int correction);

} // namespace capture
