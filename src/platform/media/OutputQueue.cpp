#include "platform/media/OutputQueue.h"

namespace media {

OutputQueue::OutputQueue(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

bool OutputQueue::push(SampleBuffer sample) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return aborted_ || samples_.size() < capacity_; });
    if (aborted_) return false;
    samples_.push_back(std::move(sample));
    changed_.notify_all();
    return true;
}

void OutputQueue::finish() {
    std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
}

void OutputQueue::abort() {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    samples_.clear();
    changed_.notify_all();
}

OutputQueue::Event OutputQueue::pop(std::optional<SampleBuffer>& sample) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return aborted_ || finished_ || !samples_.empty(); });
    if (aborted_) return Event::aborted;
    if (samples_.empty()) return Event::end;
    sample = std::move(samples_.front());
    samples_.pop_front();
    changed_.notify_all();
    return Event::sample;
}

bool OutputQueue::isAborted() const {
    std::lock_guard lock(mutex_);
    return aborted_;
}

} // namespace media
