#pragma once

#include "platform/media/PixelBuffer.h"
#include "platform/media/SampleBuffer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tamrix {

// The webcam movie read forward alongside the frames being composed: for each time asked it gives
// the newest webcam frame at or before that time. It never seeks; a jump back of more than 0.1 s
// starts again from the beginning of the movie. Used by one rendering thread at a time.
class WebcamFeed {
  public:
    // Decoded BGRA frames of the movie's first video track, in order.
    class FrameSource {
      public:
        virtual ~FrameSource() = default;
        // None at the end or when reading stopped.
        virtual std::optional<media::SampleBuffer> next() = 0;
        virtual bool isReading() const = 0;
    };
    // Null when the movie has no video track or can't be read.
    using SourceOpener = std::function<std::unique_ptr<FrameSource>(const std::filesystem::path&)>;

    // Reads the movie with the media layer's asset reader.
    static SourceOpener movieOpener();

    // Opens the movie at once; a movie that can't be opened leaves the feed disabled for good.
    explicit WebcamFeed(std::filesystem::path url, SourceOpener opener = movieOpener());

    bool enabled() const { return enabled_; }
    // Null while disabled or before the movie's first frame is due.
    media::PixelBufferRef frameAt(double time);

  private:
    void open();

    std::filesystem::path url_;
    SourceOpener opener_;
    std::unique_ptr<FrameSource> source_;
    bool enabled_ = true;
    media::PixelBufferRef current_;
    std::optional<media::SampleBuffer> next_; // read ahead, not yet due
    double lastTime_ = -1.0;
};

} // namespace tamrix
