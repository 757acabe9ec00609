#pragma once

#include "platform/media/FileType.h"
#include "platform/media/Time.h"
#include "platform/media/WriterInput.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace media {

class Muxer;
class SerialQueue;

enum class WriterStatus { unknown, writing, completed, failed, cancelled };

// Writes a QuickTime or MPEG-4 movie from the samples appended to its inputs: H.264 video and AAC
// audio, encoded and muxed on the writer's own threads.
//
// Add the inputs, startWriting, startSession at the source time that becomes zero in the file, append
// to the inputs, then finishWriting. A failure on the way (a full disk, an unwritable path) turns the
// status to failed with the system's reason; it is never reported as a completed file.
class AssetWriter {
  public:
    AssetWriter(std::filesystem::path path, FileType type);
    // The type comes from the extension; throws MediaError for any other.
    explicit AssetWriter(std::filesystem::path path);
    // An unfinished writer is cancelled; a finishing one is waited for.
    ~AssetWriter();
    AssetWriter(const AssetWriter&) = delete;
    AssetWriter& operator=(const AssetWriter&) = delete;

    const std::filesystem::path& path() const { return path_; }
    FileType fileType() const { return type_; }

    // True before writing for a valid input that belongs to no writer yet.
    bool canAdd(const WriterInput& input) const;
    // Throws MediaError when canAdd is false.
    void add(std::shared_ptr<WriterInput> input);
    std::vector<std::shared_ptr<WriterInput>> inputs() const;

    // Before startWriting: writes the movie as fragments of at most this length, so that a file cut off
    // by a crash still opens and plays up to its last whole fragment. finishWriting then leaves a plain
    // movie with one index, as if written without fragments, without copying it. QuickTime and MPEG-4
    // alike.
    void setMovieFragmentInterval(Time interval);
    std::optional<Time> movieFragmentInterval() const;

    // Opens the encoders and creates the file (replacing one that is there). False with status failed
    // and the reason in error() when that fails.
    bool startWriting();
    // The source time that maps to zero in the file. Only the first call counts.
    void startSession(Time sourceTime);
    // Marks every input finished, writes what they hold and closes the file; completion then runs on
    // one of the writer's threads, with the status completed or failed.
    void finishWriting(std::function<void()> completion);
    // Stops, discards what is queued and removes the unfinished file. Nothing happens to a file that
    // is already complete or failed.
    void cancelWriting();

    WriterStatus status() const;
    std::optional<std::string> error() const;
    // Once completed: why a fragmented movie could not be given its plain index. The movie is complete
    // and plays as fragments; the status stays completed.
    std::optional<std::string> indexError() const;

  private:
    void fail(const std::string& reason);
    void finish(const std::function<void()>& completion);
    void tearDown(bool removeFile);

    const std::filesystem::path path_;
    const FileType type_;
    std::unique_ptr<Muxer> muxer_;
    std::unique_ptr<SerialQueue> finishQueue_;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<WriterInput>> inputs_;
    WriterStatus status_ = WriterStatus::unknown;
    std::optional<std::string> error_;
    std::optional<std::string> indexError_;
    std::optional<Time> fragmentInterval_;
    bool sessionStarted_ = false;
    bool finishing_ = false;
    bool tornDown_ = false;
};

} // namespace media
