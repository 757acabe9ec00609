#pragma once

#include "platform/media/AudioBuffer.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/Time.h"

#include <memory>

namespace media {

// A video frame or a block of audio with its timing.
struct SampleBuffer {
    Time presentationTime;
    Time duration = Time::invalid();
    PixelBufferRef video;                     // set for video
    std::shared_ptr<const AudioBuffer> audio; // set for audio

    bool isVideo() const { return video != nullptr; }
    bool isAudio() const { return audio != nullptr; }
};

} // namespace media
