#pragma once

#include "platform/media/BoundedQueue.h"
#include "platform/media/SampleBuffer.h"
#include "platform/media/Time.h"
#include "platform/media/WriterSettings.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace media {

class Muxer;
class SampleEncoder;
class SerialQueue;

// One track of an AssetWriter. Appended samples wait in a bounded queue and are encoded on the input's
// own thread, so appending never waits for the encoder, except that a full queue makes a non-real-time
// append wait for room. A real-time video input holds about a second of frames (fewer for large ones,
// within a memory budget), so that a busy moment delays them instead of losing them.
class WriterInput : public std::enable_shared_from_this<WriterInput> {
  public:
    static std::shared_ptr<WriterInput> makeVideo(VideoSettings settings);
    static std::shared_ptr<WriterInput> makeAudio(AudioSettings settings);
    ~WriterInput();
    WriterInput(const WriterInput&) = delete;
    WriterInput& operator=(const WriterInput&) = delete;

    MediaType mediaType() const { return mediaType_; }
    const VideoSettings& videoSettings() const { return videoSettings_; }
    const AudioSettings& audioSettings() const { return audioSettings_; }

    // A real-time input is tuned to keep up with a live source and never makes an append wait: when
    // its queue is full, isReadyForMoreMediaData is false and an append is refused. Set before adding.
    void setExpectsMediaDataInRealTime(bool realTime);
    bool expectsMediaDataInRealTime() const { return realTime_; }

    // True while writing, not marked finished, and there is room in the queue. After the writer has
    // failed it stays true and appends are refused, so that pumps run out their source instead of
    // waiting forever.
    bool isReadyForMoreMediaData() const;
    // False when the sample is refused: wrong media type, before writing, after markAsFinished, a full
    // real-time queue, or a failed or cancelled writer. Samples are timed by their presentation time;
    // those before the session start are dropped.
    bool append(const SampleBuffer& sample);
    // Calls block on queue whenever the input is ready, again and again, until markAsFinished. The
    // block appends while isReadyForMoreMediaData and returns.
    void requestMediaDataWhenReady(SerialQueue& queue, std::function<void()> block);
    // No sample is accepted after this; what is queued is still written.
    void markAsFinished();

  private:
    friend class AssetWriter;
    using FailureHandler = std::function<void(const std::string&)>;

    struct Pump {
        SerialQueue* queue = nullptr;
        std::shared_ptr<std::function<void()>> block;
        bool scheduled = false;
    };

    WriterInput(MediaType type, VideoSettings video, AudioSettings audio);

    bool isValid() const;
    bool accepts(const SampleBuffer& sample) const;
    bool readyLocked() const;
    void schedulePumpLocked();
    void runPump();

    // Called by the writer.
    void attach();
    bool attached() const;
    // Opens the encoder for the muxer and adds this input's stream; throws MediaError.
    void prepare(Muxer& muxer);
    void start(Muxer& muxer, FailureHandler onFailure);
    void beginSession(Time start);
    // Stops without writing what is left (the writer failed or was cancelled).
    void abort();
    // Waits until the encoding thread has written everything and ended.
    void join();

    void encodeLoop(Muxer& muxer);
    bool encodeOne(SampleEncoder& encoder, Muxer& muxer, const SampleBuffer& sample, Time sessionStart);

    const MediaType mediaType_;
    const VideoSettings videoSettings_;
    const AudioSettings audioSettings_;
    bool realTime_ = false;

    std::unique_ptr<SampleEncoder> encoder_; // used by the encoding thread once it runs
    int stream_ = -1;
    FailureHandler onFailure_;
    std::thread thread_;

    // Made when the input is attached, once its capacity is known.
    std::unique_ptr<BoundedQueue<SampleBuffer>> queue_;
    mutable std::mutex mutex_; // taken before the queue's own lock
    std::condition_variable changed_;
    bool attached_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool aborted_ = false;
    std::optional<Time> sessionStart_;
    std::optional<Pump> pump_;
};

} // namespace media
