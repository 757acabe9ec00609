#pragma once

#include "platform/media/BoundedQueue.h"
#include "platform/media/Defragment.h"
#include "platform/media/FfmpegHandles.h"
#include "platform/media/FileSync.h"
#include "platform/media/FileType.h"
#include "platform/media/Time.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace media {

// Writes the packets of all streams into one movie file, interleaved, on a thread of its own.
// The encoders hand packets over through a small bounded queue; a slow disk therefore slows them down
// instead of filling memory.
class Muxer {
  public:
    // Called once, from the muxing thread, with the reason when a write fails.
    using FailureHandler = std::function<void(const std::string&)>;

    Muxer(std::filesystem::path path, FileType type);
    ~Muxer();
    Muxer(const Muxer&) = delete;
    Muxer& operator=(const Muxer&) = delete;

    bool needsGlobalHeader() const;
    // Before open: write the movie as fragments of at most this length, each complete on disk once
    // written, so that an interrupted file keeps all but its last fragment. finish() then rewrites it
    // as a plain movie with one index where the samples lie, which seeks as fast as one written without
    // fragments.
    void setFragmentDuration(Time duration);
    // Before open: a stream with the encoder's parameters; returns its index.
    int addStream(const AVCodecContext& codec);
    // Creates the file and writes the header; throws MediaError with the system's reason.
    void open(FailureHandler onFailure);
    // Blocks while the queue is full. False once the muxer failed or stopped: the packet is dropped.
    bool write(int stream, PacketPtr packet, AVRational timeBase);
    // Writes what is queued and the index, and closes the file. Returns the reason when any of it failed.
    std::optional<std::string> finish();
    // Stops at once and closes the file as it is.
    void abort();
    // After finish: why a finished fragmented movie kept its fragments. It plays as it is, but is not
    // the plain movie that was asked for.
    std::optional<std::string> indexError() const { return indexError_; }

  private:
    struct Queued {
        int stream;
        PacketPtr packet;
        AVRational timeBase;
    };

    void run();
    void writeOne(Queued& queued);
    void syncFragments();
    void stopThread(bool discard);
    std::optional<std::string> closeFile();
    std::string describe(const char* action, int error) const;

    std::filesystem::path path_;
    OutputFormatContextPtr format_;
    std::optional<Time> fragmentDuration_;
    // Per stream, for the rewrite of a fragmented movie; touched by the muxing thread only.
    std::vector<std::vector<PacketTiming>> timings_;
    std::unique_ptr<FileSync> fileSync_;
    int64_t syncedBytes_ = 0;
    FailureHandler onFailure_;
    std::thread thread_;

    BoundedQueue<Queued> queue_;
    std::mutex mutex_;
    std::optional<std::string> error_; // the first failure
    std::optional<std::string> indexError_;
};

} // namespace media
