#include "platform/capture/AudioClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace capture {

AudioClock::AudioClock(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {}

int64_t AudioClock::expected() const {
    // Whole seconds and the rest apart, so that hours of frames never overflow.
    const int64_t seconds = frames_ / sampleRate_;
    const int64_t rest = frames_ % sampleRate_;
    return *base_ + seconds * 1'000'000'000 + rest * 1'000'000'000 / sampleRate_;
}

void AudioClock::restart(int64_t measuredNanoseconds) {
    base_ = measuredNanoseconds;
    frames_ = 0;
    offset_ = 0;
    owed_ = 0;
    farFrames_ = 0;
}

int AudioClock::maxCorrection(int frameCount) {
    // A block never loses all its frames.
    return std::clamp(static_cast<int>(std::ceil(kMaxCorrectionRate * frameCount)), 0,
                      std::max(frameCount - 1, 0));
}

int AudioClock::correctionFor(int frameCount) {
    const double tolerance = static_cast<double>(kToleranceNanoseconds);
    const double excess = offset_ > tolerance    ? offset_ - tolerance
                          : offset_ < -tolerance ? offset_ + tolerance
                                                 : 0;
    if (excess == 0) {
        owed_ = 0;
        return 0;
    }
    const double limit = kMaxCorrectionRate * frameCount;
    const double blockSeconds = static_cast<double>(frameCount) / sampleRate_;
    owed_ += std::clamp(excess * 1e-9 * sampleRate_ * blockSeconds / kCorrectionSeconds, -limit, limit);
    const int most = maxCorrection(frameCount);
    const int correction = std::clamp(static_cast<int>(std::trunc(owed_)), -most, most);
    owed_ = std::clamp(owed_ - correction, -1.0, 1.0);
    // The count moves by the correction at once; waiting for the filter to see it would overshoot.
    offset_ -= static_cast<double>(correction) * 1e9 / sampleRate_;
    return correction;
}

AudioClock::Stamp AudioClock::stamp(int64_t measuredNanoseconds, int frameCount) {
    if (!base_) restart(measuredNanoseconds);
    const int frames = std::max(frameCount, 0);
    const double error = static_cast<double>(measuredNanoseconds - expected());
    if (std::abs(error - offset_) > static_cast<double>(kResyncNanoseconds)) {
        if (farFrames_ * 1'000'000'000 >= kResyncHoldNanoseconds * sampleRate_)
            restart(measuredNanoseconds);
        else
            farFrames_ += frames;
    } else {
        farFrames_ = 0;
        const double blockSeconds = static_cast<double>(std::max(frameCount, 1)) / sampleRate_;
        const double weight = std::min(1.0, blockSeconds / kSmoothingSeconds);
        const double outlier = static_cast<double>(kOutlierNanoseconds);
        offset_ += weight * std::clamp(error - offset_, -outlier, outlier);
    }
    Stamp result{expected(), correctionFor(frames)};
    frames_ += frames + result.correction;
    return result;
}

void AudioClock::skip(int frameCount) {
    if (base_) frames_ += std::max(frameCount, 0);
}

void applyCorrection(std::vector<float>& samples, int channels, int correction) {
    if (correction == 0 || channels <= 0) return;
    const auto width = static_cast<size_t>(channels);
    const size_t frames = samples.size() / width;
    const auto edits = static_cast<size_t>(std::abs(correction));
    if (frames == 0 || (correction < 0 && edits >= frames)) return;
    // Edit k falls in the middle of the k-th of `edits` equal parts of the block.
    auto placeOf = [&](size_t k) { return (2 * k + 1) * frames / (2 * edits); };
    std::vector<float> result;
    result.reserve((frames + edits) * width);
    size_t next = 0;
    for (size_t f = 0; f < frames; ++f) {
        const auto frame = samples.begin() + static_cast<std::ptrdiff_t>(f * width);
        bool dropped = false;
        for (; next < edits && placeOf(next) == f; ++next) {
            if (correction < 0)
                dropped = true;
            else
                result.insert(result.end(), frame, frame + static_cast<std::ptrdiff_t>(width));
        }
        if (!dropped) result.insert(result.end(), frame, frame + static_cast<std::ptrdiff_t>(width));
    }
    samples = std::move(result);
}

} // namespace capture
