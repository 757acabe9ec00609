#include "platform/media/AssetWriter.h"

#include "platform/media/MediaError.h"
#include "platform/media/Muxer.h"
#include "platform/media/SerialQueue.h"

#include <system_error>

namespace media {
namespace {

FileType typeFromExtension(const std::filesystem::path& path) {
    if (auto type = fileTypeForPath(path)) return *type;
    throw MediaError("Cannot write " + path.string() + ": the name ends in neither .mov nor .mp4");
}

} // namespace

AssetWriter::AssetWriter(std::filesystem::path path, FileType type)
    : path_(std::move(path)), type_(type), muxer_(std::make_unique<Muxer>(path_, type_)),
      finishQueue_(std::make_unique<SerialQueue>("com.tamrix.writer")) {
    initializeFfmpeg();
}

AssetWriter::AssetWriter(std::filesystem::path path) : AssetWriter(path, typeFromExtension(path)) {}

AssetWriter::~AssetWriter() {
    bool writing;
    {
        std::lock_guard lock(mutex_);
        writing = status_ == WriterStatus::writing && !finishing_;
    }
    if (writing) cancelWriting();
    // Lets a queued finish run to its end; from the finish's own completion the queue winds down alone.
    finishQueue_.reset();
    tearDown(false);
}

bool AssetWriter::canAdd(const WriterInput& input) const {
    std::lock_guard lock(mutex_);
    return status_ == WriterStatus::unknown && input.isValid() && !input.attached();
}

void AssetWriter::add(std::shared_ptr<WriterInput> input) {
    if (!input || !canAdd(*input))
        throw MediaError("Cannot add this input to the writer of " + path_.string());
    input->attach();
    std::lock_guard lock(mutex_);
    inputs_.push_back(std::move(input));
}

std::vector<std::shared_ptr<WriterInput>> AssetWriter::inputs() const {
    std::lock_guard lock(mutex_);
    return inputs_;
}

void AssetWriter::setMovieFragmentInterval(Time interval) {
    std::lock_guard lock(mutex_);
    if (status_ != WriterStatus::unknown) return;
    if (interval.isValid() && interval > Time::zero())
        fragmentInterval_ = interval;
    else
        fragmentInterval_.reset();
}

std::optional<Time> AssetWriter::movieFragmentInterval() const {
    std::lock_guard lock(mutex_);
    return fragmentInterval_;
}

bool AssetWriter::startWriting() {
    std::vector<std::shared_ptr<WriterInput>> inputs;
    std::optional<Time> fragmentInterval;
    {
        std::lock_guard lock(mutex_);
        if (status_ != WriterStatus::unknown) return false;
        inputs = inputs_;
        fragmentInterval = fragmentInterval_;
    }
    try {
        if (fragmentInterval) muxer_->setFragmentDuration(*fragmentInterval);
        for (auto& input : inputs)
            input->prepare(*muxer_);
        muxer_->open([this](const std::string& reason) { fail(reason); });
    } catch (const MediaError& error) {
        std::lock_guard lock(mutex_);
        status_ = WriterStatus::failed;
        error_ = error.what();
        tornDown_ = true; // nothing runs yet
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        status_ = WriterStatus::writing;
    }
    for (auto& input : inputs)
        input->start(*muxer_, [this](const std::string& reason) { fail(reason); });
    return true;
}

void AssetWriter::startSession(Time sourceTime) {
    std::vector<std::shared_ptr<WriterInput>> inputs;
    {
        std::lock_guard lock(mutex_);
        if (status_ != WriterStatus::writing || sessionStarted_ || !sourceTime.isValid()) return;
        sessionStarted_ = true;
        inputs = inputs_;
    }
    for (auto& input : inputs)
        input->beginSession(sourceTime);
}

void AssetWriter::fail(const std::string& reason) {
    std::vector<std::shared_ptr<WriterInput>> inputs;
    {
        std::lock_guard lock(mutex_);
        if (status_ != WriterStatus::writing) return;
        status_ = WriterStatus::failed;
        error_ = reason;
        inputs = inputs_;
    }
    for (auto& input : inputs)
        input->abort();
}

void AssetWriter::finishWriting(std::function<void()> completion) {
    {
        std::lock_guard lock(mutex_);
        if (status_ == WriterStatus::unknown) {
            status_ = WriterStatus::failed;
            error_ = "Cannot finish " + path_.string() + ": writing never started";
        }
        finishing_ = true;
    }
    finishQueue_->async([this, completion = std::move(completion)] { finish(completion); });
}

void AssetWriter::finish(const std::function<void()>& completion) {
    std::vector<std::shared_ptr<WriterInput>> inputs = this->inputs();
    for (auto& input : inputs)
        input->markAsFinished();
    for (auto& input : inputs)
        input->join();

    bool write;
    {
        std::lock_guard lock(mutex_);
        write = status_ == WriterStatus::writing && !tornDown_;
        if (write) tornDown_ = true;
    }
    if (write) {
        std::optional<std::string> failure = muxer_->finish();
        std::lock_guard lock(mutex_);
        if (status_ == WriterStatus::writing) {
            status_ = failure ? WriterStatus::failed : WriterStatus::completed;
            error_ = failure;
            indexError_ = muxer_->indexError();
        }
    } else {
        tearDown(false);
    }
    // Last: the completion may destroy the writer.
    if (completion) completion();
}

void AssetWriter::cancelWriting() {
    std::vector<std::shared_ptr<WriterInput>> inputs;
    {
        std::lock_guard lock(mutex_);
        if (status_ == WriterStatus::unknown) {
            status_ = WriterStatus::cancelled;
            return;
        }
        if (status_ != WriterStatus::writing) return;
        status_ = WriterStatus::cancelled;
        inputs = inputs_;
    }
    for (auto& input : inputs)
        input->abort();
    // On the finish queue, so that a finish already under way is not pulled from under it.
    finishQueue_->sync([this] { tearDown(true); });
}

void AssetWriter::tearDown(bool removeFile) {
    std::vector<std::shared_ptr<WriterInput>> inputs;
    bool already;
    {
        std::lock_guard lock(mutex_);
        already = tornDown_;
        tornDown_ = true;
        inputs = inputs_;
    }
    if (!already) {
        for (auto& input : inputs)
            input->abort();
        for (auto& input : inputs)
            input->join();
        muxer_->abort();
    }
    // Only a file of ours: never a device or a folder that the path may name.
    std::error_code ignored;
    if (removeFile && std::filesystem::is_regular_file(path_, ignored))
        std::filesystem::remove(path_, ignored);
}

WriterStatus AssetWriter::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::optional<std::string> AssetWriter::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

std::optional<std::string> AssetWriter::indexError() const {
    std::lock_guard lock(mutex_);
    return indexError_;
}

} // namespace media
