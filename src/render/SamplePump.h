#pragma once

#include "platform/media/ReaderOutput.h"
#include "platform/media/SampleBuffer.h"
#include "platform/media/SerialQueue.h"
#include "platform/media/TaskGroup.h"
#include "platform/media/WriterInput.h"

#include <functional>
#include <memory>

namespace tamrix {

// Moves samples from a reader output into a writer input while the input takes them; marks the
// input finished and leaves the group once the output has no more. Runs on the queue it is started
// on and must outlive the group's wait.
class SamplePump {
  public:
    // Called on the pump's queue after each sample it appended.
    using Appended = std::function<void(const media::SampleBuffer&)>;

    SamplePump(std::shared_ptr<media::ReaderOutput> output, std::shared_ptr<media::WriterInput> input,
               media::TaskGroup& group, Appended appended = {});
    SamplePump(const SamplePump&) = delete;
    SamplePump& operator=(const SamplePump&) = delete;

    void start(media::SerialQueue& queue);

  private:
    void run();

    std::shared_ptr<media::ReaderOutput> output_;
    std::shared_ptr<media::WriterInput> input_;
    media::TaskGroup& group_;
    Appended appended_;
    bool done_ = false; // only touched on the pump's queue
};

} // namespace tamrix
