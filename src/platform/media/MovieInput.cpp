#include "platform/media/MovieInput.h"

#include "platform/media/MediaError.h"
#include "platform/media/MovieFile.h"

namespace media {

FormatContextPtr openMovieInput(const std::filesystem::path& path) {
    const AVInputFormat* movie = av_find_input_format("mov");
    AVDictionary* options = localFileOptions();
    AVFormatContext* raw = nullptr;
    int result = avformat_open_input(&raw, movieFileUrl(path).c_str(), movie, &options);
    av_dict_free(&options);
    if (result < 0) throw MediaError("Cannot open \"" + path.string() + "\": " + ffmpegErrorText(result));
    FormatContextPtr format(raw);
    result = avformat_find_stream_info(format.get(), nullptr);
    if (result < 0) throw MediaError("Cannot read \"" + path.string() + "\": " + ffmpegErrorText(result));
    return format;
}

} // namespace media
