#include "platform/media/TestAudioOutput.h"

#include <algorithm>

namespace media {

TestAudioOutput::TestAudioOutput(Time bufferLength)
    : capacity_(std::max<int64_t>(1, bufferLength.convertScale(kSampleRate).value)) {}

bool TestAudioOutput::write(const float* samples, int frameCount) {
    std::unique_lock lock(mutex_);
    changed_.wait(
        lock, [&] { return interrupted_ || static_cast<int64_t>(queue_.size()) / kChannels < capacity_; });
    if (interrupted_) return false;
    queue_.insert(queue_.end(), samples, samples + static_cast<size_t>(frameCount) * kChannels);
    return true;
}

void TestAudioOutput::flush() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    ++flushes_;
    changed_.notify_all();
}

void TestAudioOutput::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

Time TestAudioOutput::playedTime() {
    std::lock_guard lock(mutex_);
    return Time{playedFrames_, kSampleRate, true};
}

void TestAudioOutput::interrupt() {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    changed_.notify_all();
}

void TestAudioOutput::advance(Time deviceTime) {
    std::lock_guard lock(mutex_);
    if (paused_) return;
    int64_t frames = deviceTime.convertScale(kSampleRate).value;
    if (frames <= 0) return;
    size_t fromQueue = std::min(queue_.size(), static_cast<size_t>(frames) * kChannels);
    played_.insert(played_.end(), queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(fromQueue));
    played_.resize(played_.size() + static_cast<size_t>(frames) * kChannels - fromQueue, 0.0f);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(fromQueue));
    playedFrames_ += frames;
    changed_.notify_all();
}

bool TestAudioOutput::isPaused() {
    std::lock_guard lock(mutex_);
    return paused_;
}

int64_t TestAudioOutput::queuedFrames() {
    std::lock_guard lock(mutex_);
    return static_cast<int64_t>(queue_.size()) / kChannels;
}

int TestAudioOutput::flushCount() {
    std::lock_guard lock(mutex_);
    return flushes_;
}

std::vector<float> TestAudioOutput::played() {
    std::lock_guard lock(mutex_);
    return played_;
}

} // namespace media
