#pragma once

#include <stdexcept>
#include <string>

namespace media {

// The layer's error; its text carries the library's own reason.
class MediaError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// FFmpeg's text for an AVERROR code (errno codes give the system's text).
std::string ffmpegErrorText(int averror);

} // namespace media
