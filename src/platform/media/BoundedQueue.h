#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace media {

// A hand-over between threads that holds at most a fixed number of items, so that a slow consumer
// slows its producer down instead of filling memory. Its lock is taken last: nothing is called while
// it is held.
template <typename T> class BoundedQueue {
  public:
    explicit BoundedQueue(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}
    BoundedQueue(const BoundedQueue&) = delete;
    BoundedQueue& operator=(const BoundedQueue&) = delete;

    // Blocks while the queue is full. False once closed or aborted: the item is dropped.
    bool push(T item) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || aborted_ || items_.size() < capacity_; });
        if (closed_ || aborted_) return false;
        items_.push_back(std::move(item));
        changed_.notify_all();
        return true;
    }

    // Never blocks: false when the queue is full, closed or aborted.
    bool tryPush(T item) {
        std::lock_guard lock(mutex_);
        if (closed_ || aborted_ || items_.size() >= capacity_) return false;
        items_.push_back(std::move(item));
        changed_.notify_all();
        return true;
    }

    enum class Popped { item, end, aborted };

    // Blocks until an item, the end (closed and drained) or an abort.
    Popped pop(std::optional<T>& item) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return aborted_ || closed_ || !items_.empty(); });
        if (aborted_) return Popped::aborted;
        if (items_.empty()) return Popped::end;
        item = std::move(items_.front());
        items_.pop_front();
        changed_.notify_all();
        return Popped::item;
    }

    // None at the end or after an abort.
    std::optional<T> pop() {
        std::optional<T> item;
        pop(item);
        return item;
    }

    // No more items are taken; those queued are still handed out.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

    // Drops what is queued and wakes both sides for good.
    void abort() {
        std::deque<T> dropped; // released outside the lock: an item may hand a buffer back to its pool
        {
            std::lock_guard lock(mutex_);
            aborted_ = true;
            dropped.swap(items_);
        }
        changed_.notify_all();
    }

    bool hasRoom() const {
        std::lock_guard lock(mutex_);
        return items_.size() < capacity_;
    }

    bool isAborted() const {
        std::lock_guard lock(mutex_);
        return aborted_;
    }

    size_t capacity() const { return capacity_; }

  private:
    const size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> items_;
    bool closed_ = false;
    bool aborted_ = false;
};

} // namespace media
