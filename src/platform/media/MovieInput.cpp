#include "platform/media/MovieInput.h"

#include "platform/media/MediaError.h"
#include "platform/media/MovieBoxes.h"
#include "platform/media/MovieFile.h"

#include <fstream>

namespace media {
namespace {

// The length of the file's whole top-level boxes: where the box that runs past its end starts.
uint64_t wholeBoxesLength(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    file.seekg(0, std::ios::end);
    auto size = static_cast<uint64_t>(std::max<std::streamoff>(file.tellg(), 0));
    uint64_t at = 0;
    while (at < size) {
        std::string bytes(16, '\0');
        file.seekg(static_cast<std::streamoff>(at));
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
        file.clear();
        try {
            at += readBoxHeader(bytes, at, size).size;
        } catch (const MediaError&) {
            return at;
        }
    }
    return size;
}

int openDemuxer(AVFormatContext** format, const std::string& url) {
    AVDictionary* options = localFileOptions();
    int result = avformat_open_input(format, url.c_str(), av_find_input_format("mov"), &options);
    av_dict_free(&options);
    if (result >= 0) {
        result = avformat_find_stream_info(*format, nullptr);
        if (result < 0) avformat_close_input(format);
    }
    return result;
}

} // namespace

FormatContextPtr openMovieInput(const std::filesystem::path& path) {
    AVFormatContext* raw = nullptr;
    int result = openDemuxer(&raw, movieFileUrl(path));
    if (result < 0) {
        std::error_code error;
        uint64_t size =
            std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
        uint64_t whole = size > 0 && !error ? wholeBoxesLength(path) : 0;
        if (whole > 0 && whole < size && openDemuxer(&raw, movieFileUrl(path, whole)) >= 0)
            return FormatContextPtr(raw);
        throw MediaError("Cannot open \"" + path.string() + "\": " + ffmpegErrorText(result));
    }
    return FormatContextPtr(raw);
}

std::optional<int64_t> firstMissingSample(const AVFormatContext& format, const AVStream& stream) {
    if (!format.pb) return std::nullopt;
    int64_t size = avio_size(format.pb);
    if (size < 0) return std::nullopt;
    int entries = avformat_index_get_entries_count(&stream);
    for (int i = 0; i < entries; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(const_cast<AVStream*>(&stream), i);
        if (entry && entry->pos >= 0 && entry->pos + entry->size > size) return entry->timestamp;
    }
    return std::nullopt;
}

} // namespace media
