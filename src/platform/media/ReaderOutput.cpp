#include "platform/media/ReaderOutput.h"

#include <exception>

namespace media {

ReaderOutput::ReaderOutput(MediaType mediaType, std::vector<AssetTrack> tracks, std::string queueLabel,
                           size_t queueCapacity)
    : mediaType_(mediaType), tracks_(std::move(tracks)), queueLabel_(std::move(queueLabel)),
      queue_(queueCapacity) {}

ReaderOutput::~ReaderOutput() {
    stopWorker();
}

void ReaderOutput::start(std::shared_ptr<ReaderState> state) {
    state_ = std::move(state);
    worker_ = std::make_unique<SerialQueue>(queueLabel_);
    started_ = true;
    worker_->async([this] { run(); });
}

void ReaderOutput::run() {
    try {
        produce();
        queue_.close();
    } catch (const std::exception& e) {
        state_->fail(e.what());
    }
}

void ReaderOutput::stopReading() {
    stopping_ = true;
    queue_.abort();
    interrupt();
}

void ReaderOutput::stopWorker() {
    if (!worker_) return;
    stopReading();
    worker_.reset();
}

bool ReaderOutput::deliver(SampleBuffer sample) {
    return !stopping_ && queue_.push(std::move(sample));
}

std::optional<SampleBuffer> ReaderOutput::copyNextSampleBuffer() {
    if (!started_) return std::nullopt;
    std::optional<SampleBuffer> sample;
    switch (queue_.pop(sample)) {
    case BoundedQueue<SampleBuffer>::Popped::item:
        return sample;
    case BoundedQueue<SampleBuffer>::Popped::end:
        if (!endReported_.exchange(true)) state_->outputEnded();
        return std::nullopt;
    case BoundedQueue<SampleBuffer>::Popped::aborted:
        break;
    }
    return std::nullopt;
}

} // namespace media
