#pragma once

#include <functional>
#include <memory>

namespace media {

class SerialQueue;

// Joins several pieces of work: enter before each starts, leave when it ends; notify and wait
// fire once the count is back to zero.
class TaskGroup {
  public:
    TaskGroup();
    ~TaskGroup();
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    void enter();
    void leave();
    // Enters, runs the task on the queue, leaves.
    void async(SerialQueue& queue, std::function<void()> task);
    // Queues done on the queue once the count is zero (at once when it already is). The queue must
    // outlive the wait.
    void notify(SerialQueue& queue, std::function<void()> done);
    // Blocks until the count is zero.
    void wait();

  private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace media
