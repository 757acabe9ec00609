#include "platform/media/TaskGroup.h"

#include "platform/media/SerialQueue.h"

#include <cassert>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace media {

// Shared with the tasks in flight, so that a group may go away before they leave.
struct TaskGroup::State {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
    std::vector<std::pair<SerialQueue*, std::function<void()>>> waiting;

    void leave() {
        std::vector<std::pair<SerialQueue*, std::function<void()>>> ready;
        {
            std::lock_guard lock(mutex);
            assert(count > 0 && "leave without enter");
            if (count == 0) return;
            if (--count > 0) return;
            ready.swap(waiting);
        }
        idle.notify_all();
        for (auto& [queue, done] : ready)
            queue->async(std::move(done));
    }
};

TaskGroup::TaskGroup() : state_(std::make_shared<State>()) {}

TaskGroup::~TaskGroup() = default;

void TaskGroup::enter() {
    std::lock_guard lock(state_->mutex);
    ++state_->count;
}

void TaskGroup::leave() {
    state_->leave();
}

void TaskGroup::async(SerialQueue& queue, std::function<void()> task) {
    enter();
    queue.async([state = state_, task = std::move(task)] {
        task();
        state->leave();
    });
}

void TaskGroup::notify(SerialQueue& queue, std::function<void()> done) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->count > 0) {
            state_->waiting.emplace_back(&queue, std::move(done));
            return;
        }
    }
    queue.async(std::move(done));
}

void TaskGroup::wait() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [&] { return state_->count == 0; });
}

} // namespace media
