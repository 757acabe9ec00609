#include "MainThreadQueue.h"

namespace tamrix::testing {

MainExecutor MainThreadQueue::executor() {
    return [this](std::function<void()> task) {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        changed_.notify_all();
    };
}

void MainThreadQueue::runWhile(const std::function<void()>& job) {
    {
        std::lock_guard lock(mutex_);
        jobDone_ = false;
    }
    std::thread worker([&] {
        job();
        std::lock_guard lock(mutex_);
        jobDone_ = true;
        changed_.notify_all();
    });
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return !tasks_.empty() || jobDone_; });
        if (tasks_.empty()) break;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
    lock.unlock();
    worker.join();
}

} // namespace tamrix::testing
