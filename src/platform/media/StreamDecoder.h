#pragma once

#include "platform/media/FfmpegHandles.h"
#include "platform/media/Time.h"

#include <filesystem>
#include <optional>
#include <string>

namespace media {

// Decodes one stream of a movie file on the calling thread: its own demuxer and decoder, so that
// several readers of one file never share FFmpeg state.
class StreamDecoder {
  public:
    // Throws MediaError naming the file and FFmpeg's reason.
    StreamDecoder(const std::filesystem::path& path, int streamIndex);

    // Decodes the next frame into frame; false at the end of the stream. Throws MediaError.
    bool receive(AVFrame& frame);
    // Goes back or forward to the last key frame at or before a time; decoding restarts there.
    void seek(Time time);
    // The time of the last key frame at or before a time, when the container indexes key frames.
    std::optional<Time> keyFrameAtOrBefore(Time time) const;
    // A decoded frame's presentation time.
    Time frameTime(const AVFrame& frame) const;
    // A decoded frame's duration, or invalid when the stream does not say.
    Time frameDuration(const AVFrame& frame) const;

    const AVStream& stream() const { return *format_->streams[streamIndex_]; }
    const std::string& fileName() const { return fileName_; }

  private:
    void readPacket();
    void drain();
    [[noreturn]] void fail(const char* what, int result) const;

    std::string fileName_;
    FormatContextPtr format_;
    CodecContextPtr codec_;
    PacketPtr packet_;
    int streamIndex_;
    // The decode time of the first sample that a file cut short does not hold: the stream ends there.
    std::optional<int64_t> missingSample_;
    bool draining_ = false;
};

} // namespace media
