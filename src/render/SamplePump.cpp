#include "render/SamplePump.h"

#include <optional>

namespace tamrix {

SamplePump::SamplePump(std::shared_ptr<media::ReaderOutput> output, std::shared_ptr<media::WriterInput> input,
                       media::TaskGroup& group, Appended appended)
    : output_(std::move(output)), input_(std::move(input)), group_(group), appended_(std::move(appended)) {}

void SamplePump::start(media::SerialQueue& queue) {
    group_.enter();
    input_->requestMediaDataWhenReady(queue, [this] { run(); });
}

void SamplePump::run() {
    while (!done_ && input_->isReadyForMoreMediaData()) {
        std::optional<media::SampleBuffer> sample = output_->copyNextSampleBuffer();
        if (!sample) {
            done_ = true;
            input_->markAsFinished();
            group_.leave();
            return;
        }
        input_->append(*sample);
        if (appended_) appended_(*sample);
    }
}

} // namespace tamrix
