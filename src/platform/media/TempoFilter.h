#pragma once

#include "platform/media/FfmpegHandles.h"

#include <vector>

namespace media {

// Plays interleaved float audio faster or slower while keeping its pitch, through a chain of
// atempo stages of at most 2× each way.
class TempoFilter {
  public:
    // Throws MediaError when the filter graph cannot be built.
    TempoFilter(double factor, int sampleRate, int channels);

    // Feeds samples and appends what the filter gives back.
    void push(const float* samples, int frameCount, std::vector<float>& out);
    // Ends the input and appends the rest.
    void finish(std::vector<float>& out);

    // The stage factors whose product is the factor, each within [0.5, 2].
    static std::vector<double> stages(double factor);

  private:
    void drain(std::vector<float>& out);

    int sampleRate_;
    int channels_;
    FilterGraphPtr graph_;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    int64_t nextPts_ = 0;
    bool finished_ = false;
};

} // namespace media
