#pragma once

#include "platform/media/AudioResampler.h"
#include "platform/media/CompositionSegment.h"
#include "platform/media/StreamDecoder.h"
#include "platform/media/TempoFilter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace media {

// One audio track as a continuous stream of interleaved float at one rate and channel count:
// silence in its gaps; each segment decoded, cut to its source range, played at its speed with the
// pitch kept, and fitted to the exact length of its target range.
class AudioTrackRenderer {
  public:
    AudioTrackRenderer(std::vector<CompositionSegment> segments, int sampleRate, int channels);
    ~AudioTrackRenderer();

    // Adds the track's next frameCount frames into out (channels floats per frame). Throws MediaError.
    void mixInto(float* out, int frameCount);
    // The frame at which the track's last segment ends.
    int64_t endFrame() const;
    // Goes on from an output frame instead, decoding from near it.
    void seek(int64_t frame);

  private:
    struct Active;

    int64_t frameAt(Time t) const;
    // Starts the segment at an output frame at or after its start.
    void activate(const CompositionSegment& segment, int64_t position);
    // Makes at least frameCount frames of the active segment ready, or all it has left.
    void fill(int64_t frameCount);
    void feed(const float* samples, int64_t frameCount);

    std::vector<CompositionSegment> segments_;
    int sampleRate_;
    int channels_;
    size_t nextSegment_ = 0;
    int64_t position_ = 0; // output frames given so far
    std::unique_ptr<Active> active_;
    std::vector<float> ready_; // output of the active segment not given yet
    size_t readyOffset_ = 0;   // floats of ready_ already given
};

} // namespace media
