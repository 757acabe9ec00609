#include "platform/media/MediaError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace media {

std::string ffmpegErrorText(int averror) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(averror, text, sizeof text) < 0) return "Error " + std::to_string(averror);
    return text;
}

} // namespace media
