#include "platform/capture/AudioClock.h"

#include <algorithm>
#include <cmath>

namespace capture {

AudioClock::AudioClock(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {}

int64_t AudioClock::expected() const {
    // Whole seconds and the rest apart, so that hours of frames never overflow.
    const int64_t seconds = frames_ / sampleRate_;
    const int64_t rest = frames_ % sampleRate_;
    return *base_ + seconds * 1'000'000'000 + rest * 1'000'000'000 / sampleRate_;
}

int64_t AudioClock::stamp(int64_t measuredNanoseconds, int frameCount) {
    if (!base_) {
        base_ = measuredNanoseconds;
        frames_ = 0;
        offset_ = 0;
    }
    const double error = static_cast<double>(measuredNanoseconds - expected());
    if (std::abs(error - offset_) > static_cast<double>(kResyncNanoseconds)) {
        base_ = measuredNanoseconds;
        frames_ = 0;
        offset_ = 0;
    } else {
        const double blockSeconds = static_cast<double>(std::max(frameCount, 1)) / sampleRate_;
        const double weight = std::min(1.0, blockSeconds / kSmoothingSeconds);
        offset_ += weight * (error - offset_);
    }
    const int64_t result = expected() + static_cast<int64_t>(std::llround(offset_));
    frames_ += std::max(frameCount, 0);
    return result;
}

void AudioClock::skip(int frameCount) {
    if (base_) frames_ += std::max(frameCount, 0);
}

} // namespace capture
