#include "platform/media/SerialQueue.h"

#include "platform/media/ThreadName.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace media {

// Shared between the queue and its thread, so that a queue destroyed from its own task stays valid
// until the thread has left.
struct SerialQueue::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
    std::thread thread;
    std::thread::id threadId;

    void run() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !tasks.empty(); });
                if (tasks.empty()) return;
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            task();
        }
    }
};

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)), worker_(std::make_shared<Worker>()) {
    std::lock_guard lock(worker_->mutex);
    worker_->thread = std::thread([worker = worker_] { worker->run(); });
    worker_->threadId = worker_->thread.get_id();
    nameThread(worker_->thread, label_);
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    worker_->wake.notify_all();
    if (isCurrent())
        worker_->thread.detach();
    else
        worker_->thread.join();
}

void SerialQueue::async(std::function<void()> task) {
    // The task may destroy this queue as soon as it is queued; the worker stays alive through this copy.
    std::shared_ptr<Worker> worker = worker_;
    {
        std::lock_guard lock(worker->mutex);
        worker->tasks.push_back(std::move(task));
    }
    worker->wake.notify_one();
}

void SerialQueue::sync(std::function<void()> task) {
    if (isCurrent()) {
        task();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    std::exception_ptr failure;
    async([&] {
        try {
            task();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
    if (failure) std::rethrow_exception(failure);
}

bool SerialQueue::isCurrent() const {
    std::lock_guard lock(worker_->mutex);
    return std::this_thread::get_id() == worker_->threadId;
}

} // namespace media
