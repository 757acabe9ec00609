#include "platform/media/WriterInput.h"

#include "platform/media/AudioEncoder.h"
#include "platform/media/MediaError.h"
#include "platform/media/Muxer.h"
#include "platform/media/SerialQueue.h"
#include "platform/media/ThreadName.h"
#include "platform/media/ThreadPriority.h"
#include "platform/media/VideoEncoder.h"

#include <algorithm>
#include <cmath>
#include <pthread.h>

namespace media {
namespace {

// A live source rides out encoder stalls of about a second (a busy machine) within a memory budget,
// counted in 4:2:0 frames of the input's size (what a recording appends); a file source only needs
// enough to overlap reading with encoding. Audio blocks are small: two seconds of 10 ms blocks.
constexpr double kRealTimeBacklogSeconds = 1;
constexpr size_t kRealTimeVideoBudget = size_t{256} << 20;
constexpr size_t kMinimumVideoCapacity = 8;

size_t capacityFor(MediaType type, bool realTime, const VideoSettings& video) {
    if (type == MediaType::audio) return realTime ? 200 : 16;
    if (!realTime) return 4;
    const double rate =
        video.expectedFrameRate && *video.expectedFrameRate > 0 ? *video.expectedFrameRate : 60;
    const size_t backlog = static_cast<size_t>(std::ceil(rate * kRealTimeBacklogSeconds));
    const size_t frameBytes = PixelBuffer::byteCountFor(video.width, video.height, PixelFormat::yuv420);
    return std::max(kMinimumVideoCapacity, std::min(backlog, kRealTimeVideoBudget / frameBytes));
}

constexpr int kMaxSide = 16384;

} // namespace

std::shared_ptr<WriterInput> WriterInput::makeVideo(VideoSettings settings) {
    return std::shared_ptr<WriterInput>(new WriterInput(MediaType::video, settings, AudioSettings{}));
}

std::shared_ptr<WriterInput> WriterInput::makeAudio(AudioSettings settings) {
    return std::shared_ptr<WriterInput>(new WriterInput(MediaType::audio, VideoSettings{}, settings));
}

WriterInput::WriterInput(MediaType type, VideoSettings video, AudioSettings audio)
    : mediaType_(type), videoSettings_(video), audioSettings_(audio) {}

WriterInput::~WriterInput() {
    {
        std::lock_guard lock(mutex_);
        aborted_ = true;
        if (queue_) queue_->abort();
    }
    changed_.notify_all();
    join();
}

void WriterInput::setExpectsMediaDataInRealTime(bool realTime) {
    std::lock_guard lock(mutex_);
    if (!attached_) realTime_ = realTime;
}

bool WriterInput::isValid() const {
    if (mediaType_ == MediaType::video) {
        const VideoSettings& v = videoSettings_;
        // 4:2:0 pictures need even sides.
        return v.width > 0 && v.height > 0 && v.width % 2 == 0 && v.height % 2 == 0 && v.width <= kMaxSide &&
               v.height <= kMaxSide && v.averageBitRate > 0;
    }
    const AudioSettings& a = audioSettings_;
    return a.sampleRate >= 8000 && a.sampleRate <= 96000 && a.channels >= 1 && a.channels <= 8 &&
           a.bitRate > 0;
}

bool WriterInput::accepts(const SampleBuffer& sample) const {
    if (!sample.presentationTime.isValid()) return false;
    if (mediaType_ == MediaType::video) return sample.video != nullptr;
    const AudioBuffer* audio = sample.audio.get();
    return audio && audio->sampleRate > 0 && audio->channels > 0 && audio->channels <= 64 &&
           audio->samples.size() % static_cast<size_t>(audio->channels) == 0;
}

bool WriterInput::readyLocked() const {
    return started_ && !finished_ && (aborted_ || queue_->hasRoom());
}

bool WriterInput::isReadyForMoreMediaData() const {
    std::lock_guard lock(mutex_);
    return readyLocked();
}

bool WriterInput::append(const SampleBuffer& sample) {
    if (!accepts(sample)) return false;
    {
        std::lock_guard lock(mutex_);
        if (!started_ || finished_ || aborted_) return false;
    }
    // Waits for room outside the input's lock: the encoder takes it to schedule the pump.
    return realTime_ ? queue_->tryPush(sample) : queue_->push(sample);
}

void WriterInput::requestMediaDataWhenReady(SerialQueue& queue, std::function<void()> block) {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    pump_ = Pump{&queue, std::make_shared<std::function<void()>>(std::move(block)), false};
    schedulePumpLocked();
}

void WriterInput::schedulePumpLocked() {
    if (!pump_ || pump_->scheduled || !readyLocked()) return;
    pump_->scheduled = true;
    pump_->queue->async([self = shared_from_this()] { self->runPump(); });
}

void WriterInput::runPump() {
    std::shared_ptr<std::function<void()>> block;
    std::optional<Pump> released; // let go outside the lock: the block may hold anything
    {
        std::lock_guard lock(mutex_);
        if (!pump_) return;
        if (finished_) {
            released.swap(pump_);
            return;
        }
        block = pump_->block;
    }
    (*block)();
    std::lock_guard lock(mutex_);
    if (!pump_) return;
    pump_->scheduled = false;
    if (finished_)
        released.swap(pump_);
    else
        schedulePumpLocked(); // still ready: again; otherwise the encoder calls when there is room
}

void WriterInput::markAsFinished() {
    std::optional<Pump> released;
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        if (queue_) queue_->close();
        if (pump_ && !pump_->scheduled) released.swap(pump_);
    }
    changed_.notify_all();
}

void WriterInput::attach() {
    std::lock_guard lock(mutex_);
    attached_ = true;
    queue_ = std::make_unique<BoundedQueue<SampleBuffer>>(capacityFor(mediaType_, realTime_, videoSettings_));
    if (finished_) queue_->close();
}

bool WriterInput::attached() const {
    std::lock_guard lock(mutex_);
    return attached_;
}

void WriterInput::prepare(Muxer& muxer) {
    bool globalHeader = muxer.needsGlobalHeader();
    if (mediaType_ == MediaType::video) {
        // The encoder starts its workers here; a live source's inherit the raised priority.
        std::optional<ThreadPriority> raised;
        if (realTime_) raised.emplace();
        encoder_ = std::make_unique<VideoEncoder>(videoSettings_, realTime_, globalHeader);
    } else {
        encoder_ = std::make_unique<AudioEncoder>(audioSettings_, globalHeader);
    }
    stream_ = muxer.addStream(encoder_->context());
}

void WriterInput::start(Muxer& muxer, FailureHandler onFailure) {
    onFailure_ = std::move(onFailure);
    thread_ = std::thread([this, &muxer] { encodeLoop(muxer); });
    nameThread(thread_,
               mediaType_ == MediaType::video ? "com.tamrix.encoder.video" : "com.tamrix.encoder.audio");
    std::lock_guard lock(mutex_);
    started_ = true;
    schedulePumpLocked();
}

void WriterInput::beginSession(Time start) {
    {
        std::lock_guard lock(mutex_);
        sessionStart_ = start;
    }
    changed_.notify_all();
}

void WriterInput::abort() {
    {
        std::lock_guard lock(mutex_);
        aborted_ = true;
        if (queue_) queue_->abort();
        schedulePumpLocked();
    }
    changed_.notify_all();
}

void WriterInput::join() {
    if (thread_.joinable()) thread_.join();
}

void WriterInput::encodeLoop(Muxer& muxer) {
    if (realTime_) ThreadPriority::raiseForGood();
    std::optional<Time> sessionStart;
    {
        // Samples wait in the queue until the session starts; a finish before it writes nothing.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return aborted_ || finished_ || sessionStart_; });
        if (aborted_ || !sessionStart_) return;
        sessionStart = sessionStart_;
    }
    for (;;) {
        std::optional<SampleBuffer> sample;
        auto popped = queue_->pop(sample);
        if (popped == BoundedQueue<SampleBuffer>::Popped::aborted) return;
        if (popped == BoundedQueue<SampleBuffer>::Popped::end) break;
        {
            std::lock_guard lock(mutex_);
            schedulePumpLocked(); // there is room again
        }
        if (!encodeOne(*encoder_, muxer, *sample, *sessionStart)) return;
    }
    AVRational timeBase = encoder_->context().time_base;
    try {
        encoder_->flush([&](PacketPtr packet) { return muxer.write(stream_, std::move(packet), timeBase); });
    } catch (const MediaError& error) {
        onFailure_(error.what());
    }
}

bool WriterInput::encodeOne(SampleEncoder& encoder, Muxer& muxer, const SampleBuffer& sample,
                            Time sessionStart) {
    AVRational timeBase = encoder.context().time_base;
    try {
        return encoder.encode(sample, sample.presentationTime - sessionStart, [&](PacketPtr packet) {
            return muxer.write(stream_, std::move(packet), timeBase);
        });
    } catch (const MediaError& error) {
        onFailure_(error.what());
        return false;
    }
}

} // namespace media
