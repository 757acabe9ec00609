#pragma once

#include "platform/media/SampleBuffer.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace media {

// The few samples a reader output has made ahead of its consumer. The producer blocks while it is
// full; aborting wakes both sides for good.
class OutputQueue {
  public:
    explicit OutputQueue(size_t capacity);

    // False once aborted: the sample is dropped.
    bool push(SampleBuffer sample);
    // No more samples will come.
    void finish();
    void abort();

    enum class Event { sample, end, aborted };
    // Blocks until a sample, the end or an abort.
    Event pop(std::optional<SampleBuffer>& sample);
    bool isAborted() const;

  private:
    size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<SampleBuffer> samples_;
    bool finished_ = false;
    bool aborted_ = false;
};

} // namespace media
