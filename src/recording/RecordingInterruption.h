#pragma once

#include <string>

namespace tamrix {

// Something that went wrong while a recording ran, as the recorder reports it to its owner.
struct RecordingInterruption {
    enum class Source {
        stream,      // the screen stream ended by itself (the window closed, the X server went away)
        systemAudio, // the system-audio source broke
        microphone,  // the microphone source broke
        cursor,      // the pointer sampler or the click monitor broke
        writer,      // the movie could not be written (a full disk)
        diskSpace,   // the disk is about to fill up
    };

    Source source = Source::stream;
    std::string reason;
    // The recorder ended the recording itself, as a stop does; otherwise it goes on until stopped.
    bool endedRecording = false;

    friend bool operator==(const RecordingInterruption&, const RecordingInterruption&) = default;
};

} // namespace tamrix
