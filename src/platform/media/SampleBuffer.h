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

    static SampleBuffer makeVideo(PixelBufferRef frame, Time presentationTime,
                                  Time duration = Time::invalid()) {
        SampleBuffer sample;
        sample.presentationTime = presentationTime;
        sample.duration = duration;
        sample.video = std::move(frame);
        return sample;
    }
    // The duration follows from the frame count.
    static SampleBuffer makeAudio(std::shared_ptr<const AudioBuffer> block, Time presentationTime) {
        SampleBuffer sample;
        sample.presentationTime = presentationTime;
        sample.duration = Time{block->frameCount(), block->sampleRate};
        sample.audio = std::move(block);
        return sample;
    }

    bool isVideo() const { return video != nullptr; }
    bool isAudio() const { return audio != nullptr; }
};

} // namespace media
