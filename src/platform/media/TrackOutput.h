#pragma once

#include "platform/media/CompositionSegment.h"
#include "platform/media/ReaderOutput.h"

#include <vector>

namespace media {

// Every decoded frame of one video track as BGRA, in order, stamped with its time on the asset's
// timeline.
class TrackOutput final : public ReaderOutput {
  public:
    // Throws MediaError for an audio track.
    explicit TrackOutput(AssetTrack track);
    ~TrackOutput() override;

  private:
    void prepare(const Asset& asset) override;
    void produce() override;
    // False when reading stopped.
    bool produceSegment(const CompositionSegment& segment);

    std::vector<CompositionSegment> segments_;
};

} // namespace media
