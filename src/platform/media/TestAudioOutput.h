#pragma once

#include "platform/media/AudioOutput.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace media {

// An audio output whose device clock moves only when told: advance() plays that much time (the
// device plays silence where nothing is queued). It keeps what it played for inspection.
class TestAudioOutput final : public AudioOutput {
  public:
    explicit TestAudioOutput(Time bufferLength = Time{1, 5, true});

    bool write(const float* samples, int frameCount) override;
    void flush() override;
    void setPaused(bool paused) override;
    Time playedTime() override;
    void interrupt() override;

    // Plays this much device time unless paused.
    void advance(Time deviceTime);
    bool isPaused();
    // Frames written since the last flush and not played yet.
    int64_t queuedFrames();
    int flushCount();
    // What the device played, silence for underruns included.
    std::vector<float> played();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int64_t capacity_;
    int64_t playedFrames_ = 0;
    std::vector<float> queue_;
    std::vector<float> played_;
    int flushes_ = 0;
    bool paused_ = false;
    bool interrupted_ = false;
};

} // namespace media
