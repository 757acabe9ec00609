#include "platform/media/MovieInput.h"

#include "platform/media/MediaError.h"

extern "C" {
#include <libavutil/dict.h>
}

namespace media {

FormatContextPtr openMovieInput(const std::filesystem::path& path) {
    const AVInputFormat* movie = av_find_input_format("mov");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    // The "file:" prefix keeps a colon in a relative name from reading as a protocol.
    int result = avformat_open_input(&raw, ("file:" + path.string()).c_str(), movie, &options);
    av_dict_free(&options);
    if (result < 0) throw MediaError("Cannot open \"" + path.string() + "\": " + ffmpegErrorText(result));
    FormatContextPtr format(raw);
    result = avformat_find_stream_info(format.get(), nullptr);
    if (result < 0) throw MediaError("Cannot read \"" + path.string() + "\": " + ffmpegErrorText(result));
    return format;
}

} // namespace media
