#include "platform/media/ReaderState.h"

#include "platform/media/ReaderOutput.h"

namespace media {

ReaderStatus ReaderState::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string ReaderState::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

bool ReaderState::begin(std::vector<ReaderOutput*> outputs) {
    std::lock_guard lock(mutex_);
    if (status_ != ReaderStatus::unknown) return false;
    status_ = outputs.empty() ? ReaderStatus::completed : ReaderStatus::reading;
    outputs_ = std::move(outputs);
    return true;
}

void ReaderState::fail(std::string error) {
    {
        std::lock_guard lock(mutex_);
        if (status_ != ReaderStatus::unknown && status_ != ReaderStatus::reading) return;
        status_ = ReaderStatus::failed;
        error_ = std::move(error);
    }
    stopOutputs();
}

void ReaderState::cancel() {
    {
        std::lock_guard lock(mutex_);
        if (status_ != ReaderStatus::unknown && status_ != ReaderStatus::reading) return;
        status_ = ReaderStatus::cancelled;
    }
    stopOutputs();
}

void ReaderState::outputEnded() {
    std::lock_guard lock(mutex_);
    if (status_ == ReaderStatus::reading && ++endedOutputs_ == outputs_.size())
        status_ = ReaderStatus::completed;
}

// The outputs live until the reader has joined their threads, and the list never changes once
// reading has begun.
void ReaderState::stopOutputs() {
    std::vector<ReaderOutput*> outputs;
    {
        std::lock_guard lock(mutex_);
        outputs = outputs_;
    }
    for (ReaderOutput* output : outputs)
        output->stopReading();
}

} // namespace media
