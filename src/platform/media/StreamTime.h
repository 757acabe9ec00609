#pragma once

#include "platform/media/Time.h"

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/rational.h>
}

#include <cstdint>

namespace media {

// A stream timestamp as a time, exactly: ts × num / den seconds.
inline Time timeFromStream(int64_t timestamp, AVRational timeBase) {
    if (timestamp == AV_NOPTS_VALUE || timeBase.den <= 0) return Time::invalid();
    return Time{timestamp * timeBase.num, timeBase.den, true};
}

// The latest stream timestamp at or before a time.
int64_t streamTimestampAtOrBefore(Time time, AVRational timeBase);

} // namespace media
