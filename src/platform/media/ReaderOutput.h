#pragma once

#include "platform/media/Asset.h"
#include "platform/media/AssetTrack.h"
#include "platform/media/BoundedQueue.h"
#include "platform/media/ReaderState.h"
#include "platform/media/SampleBuffer.h"
#include "platform/media/SerialQueue.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {

// One stream of samples that an AssetReader reads. Each output works ahead on a thread of its own
// and keeps a few samples ready, so that reading overlaps whatever the consumer does with them.
class ReaderOutput {
  public:
    virtual ~ReaderOutput();
    ReaderOutput(const ReaderOutput&) = delete;
    ReaderOutput& operator=(const ReaderOutput&) = delete;

    // The next sample in time order. None at the end, after a failure or a cancel, and before
    // the reader has started; the reader's status tells which.
    std::optional<SampleBuffer> copyNextSampleBuffer();

    MediaType mediaType() const { return mediaType_; }
    const std::vector<AssetTrack>& tracks() const { return tracks_; }

  protected:
    ReaderOutput(MediaType mediaType, std::vector<AssetTrack> tracks, std::string queueLabel,
                 size_t queueCapacity);

    // Takes what it needs of the asset when reading starts, on the caller's thread. Throws MediaError.
    virtual void prepare(const Asset& asset) = 0;
    // Makes the samples, on the output's own thread, handing each to deliver. Throws MediaError.
    virtual void produce() = 0;
    // Reading stops (from another thread): wake anything produce() waits on.
    virtual void interrupt() {}

    // Queues a sample, blocking while the queue is full. False once reading has stopped.
    bool deliver(SampleBuffer sample);
    bool isStopping() const { return stopping_.load(); }
    // Stops and joins the thread. Every final output's destructor calls it first, so the thread never
    // runs on a half-destroyed object.
    void stopWorker();

  private:
    friend class AssetReader;
    friend class ReaderState;

    void start(std::shared_ptr<ReaderState> state);
    void stopReading();
    void run();

    MediaType mediaType_;
    std::vector<AssetTrack> tracks_;
    std::string queueLabel_;
    BoundedQueue<SampleBuffer> queue_;
    std::shared_ptr<ReaderState> state_;
    std::unique_ptr<SerialQueue> worker_;
    std::atomic<bool> started_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> endReported_{false};
    std::atomic<bool> attached_{false}; // added to a reader
};

} // namespace media
