#include "platform/media/StreamTime.h"

#include "platform/media/TimeScaling.h"

namespace media {

int64_t streamTimestampAtOrBefore(Time time, AVRational timeBase) {
    // time / (num / den) counted in whole ticks
    Time ticks = scaleTime(time, Time{timeBase.den, 1, true}, Time{timeBase.num, 1, true}, 1, Rounding::down);
    return ticks.isValid() ? ticks.value : 0;
}

} // namespace media
