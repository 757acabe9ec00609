#include "platform/media/MovieFile.h"

namespace media {

std::string movieFileUrl(const std::filesystem::path& path) {
    return "file:" + path.string();
}

std::string movieFileUrl(const std::filesystem::path& path, uint64_t length) {
    return "subfile,,start,0,end," + std::to_string(length) + ",,:" + movieFileUrl(path);
}

AVDictionary* localFileOptions() {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file,subfile", 0);
    return options;
}

int openMovieFile(AVIOContext** io, const std::filesystem::path& path, int flags) {
    AVDictionary* options = localFileOptions();
    int result = avio_open2(io, movieFileUrl(path).c_str(), flags, nullptr, &options);
    av_dict_free(&options);
    return result;
}

} // namespace media
