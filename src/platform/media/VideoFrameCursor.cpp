#include "platform/media/VideoFrameCursor.h"

#include <utility>

namespace media {
namespace {

// A seek lands on a key frame by its decode time; with reordered frames that frame may show after
// the time asked for. Each retry starts this much earlier again.
const Time kSeekBackStep{1, 1, true};
constexpr int kSeekTries = 4;
// Jumping forward flushes the decoder's frames in flight, so it pays only when it skips a good stretch.
// It also keeps clear of key frames indexed by decode time, a few frames off their presentation time.
const Time kShortestJump{1, 1, true};

} // namespace

VideoFrameCursor::VideoFrameCursor(const std::filesystem::path& path, int streamIndex)
    : decoder_(path, streamIndex), current_(makeFrame()), next_(makeFrame()) {}

bool VideoFrameCursor::decodeNext() {
    if (hasNext_) return true;
    if (ended_) return false;
    hasNext_ = decoder_.receive(*next_);
    ended_ = !hasNext_;
    return hasNext_;
}

void VideoFrameCursor::restartAt(Time time) {
    Time target = time;
    for (int attempt = 0;; ++attempt) {
        decoder_.seek(target);
        hasCurrent_ = hasNext_ = ended_ = false;
        currentBuffer_.reset();
        bool decoded = decodeNext();
        bool tooLate = decoded && decoder_.frameTime(*next_) > time;
        if (!tooLate || target <= Time::zero() || attempt + 1 == kSeekTries) break;
        target = target - kSeekBackStep;
    }
    restartTime_ = time;
}

bool VideoFrameCursor::needsRestart(Time time) const {
    if (!hasCurrent_) return false;
    Time currentTime = decoder_.frameTime(*current_);
    if (time < currentTime) {
        bool servedByFirst = currentIsFirst_ && (!restartTime_.isValid() || time >= restartTime_);
        return !servedByFirst;
    }
    // Far ahead: jump when a key frame lies well past the frame in hand, before the time.
    if (!hasNext_ || decoder_.frameTime(*next_) > time) return false;
    std::optional<Time> key = decoder_.keyFrameAtOrBefore(time);
    return key && *key > decoder_.frameTime(*next_) + kShortestJump;
}

PixelBufferRef VideoFrameCursor::frameAt(Time sourceTime) {
    if (needsRestart(sourceTime)) restartAt(sourceTime);
    if (!hasCurrent_) {
        if (!decodeNext()) return nullptr;
        std::swap(current_, next_);
        hasCurrent_ = true;
        hasNext_ = false;
        currentIsFirst_ = true;
        currentBuffer_.reset();
    }
    while (decodeNext() && decoder_.frameTime(*next_) <= sourceTime) {
        std::swap(current_, next_);
        hasNext_ = false;
        currentIsFirst_ = false;
        currentBuffer_.reset();
    }
    if (!currentBuffer_) currentBuffer_ = converter_.convert(*current_);
    return currentBuffer_;
}

} // namespace media
