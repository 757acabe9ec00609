#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace media {

enum class ReaderStatus { unknown, reading, completed, failed, cancelled };

class ReaderOutput;

// The status of one reader, shared with its outputs' threads. The first failure or a cancel stops
// every output, so their consumers see the end at once.
class ReaderState {
  public:
    ReaderStatus status() const;
    // The failure's text; empty unless the status is failed.
    std::string error() const;

    // unknown → reading; false from any other status.
    bool begin(std::vector<ReaderOutput*> outputs);
    // unknown or reading → failed with the error.
    void fail(std::string error);
    // unknown or reading → cancelled.
    void cancel();
    // An output's consumer has reached its end; the last one completes the reading.
    void outputEnded();

  private:
    void stopOutputs();

    mutable std::mutex mutex_;
    ReaderStatus status_ = ReaderStatus::unknown;
    std::string error_;
    std::vector<ReaderOutput*> outputs_;
    size_t endedOutputs_ = 0;
};

} // namespace media
