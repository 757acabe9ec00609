#include "platform/media/PlayerClock.h"

#include <cmath>
#include <ctime>

namespace media {
namespace {

constexpr int32_t kMicroseconds = 1000000;

} // namespace

PlayerClock::PlayerClock(AudioOutput* audio) : audio_(audio) {}

Time PlayerClock::deviceTime() const {
    if (audio_) return audio_->playedTime();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Time{static_cast<int64_t>(now.tv_sec) * kMicroseconds + now.tv_nsec / 1000, kMicroseconds, true};
}

void PlayerClock::anchor(Time at, double rate) {
    anchorMedia_ = at;
    anchorDevice_ = deviceTime();
    rate_ = rate > 0 ? rate : 0;
}

Time PlayerClock::now() const {
    if (rate_ <= 0) return anchorMedia_;
    Time elapsed = deviceTime() - anchorDevice_;
    if (elapsed <= Time::zero()) return anchorMedia_;
    auto scaled = static_cast<int64_t>(std::llround(static_cast<double>(elapsed.value) * rate_));
    return anchorMedia_ + Time{scaled, elapsed.timescale, true};
}

} // namespace media
