#pragma once

#include "render/ExportProgress.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tamrix::testing {

// Stands in for the application's main thread: tasks posted from any thread run on the test's
// own thread, in order, while it waits for a job on a worker thread to end.
class MainThreadQueue {
  public:
    MainExecutor executor();
    // Runs `job` on a new thread and runs posted tasks here until the job has returned and the
    // queue is empty.
    void runWhile(const std::function<void()>& job);
    std::thread::id mainThread() const { return mainThread_; }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> tasks_;
    bool jobDone_ = false;
    std::thread::id mainThread_ = std::this_thread::get_id();
};

} // namespace tamrix::testing
