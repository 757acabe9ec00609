#pragma once

#include <functional>
#include <memory>
#include <string>

namespace media {

// One named worker thread that runs its tasks one at a time, in the order they were queued.
// The thread's OS name comes from the label (see threadNameFor).
class SerialQueue {
  public:
    explicit SerialQueue(std::string label);
    // Runs what is queued, then joins. Destroying a queue from one of its own tasks lets the thread
    // finish on its own instead.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> task);
    // Runs the task on the queue and waits for it; from the queue itself it runs at once. An exception
    // thrown by the task reaches the caller.
    void sync(std::function<void()> task);
    const std::string& label() const { return label_; }
    // True when called from one of this queue's tasks.
    bool isCurrent() const;

  private:
    struct Worker;

    std::string label_;
    std::shared_ptr<Worker> worker_;
};

} // namespace media
