#pragma once

#include "RecorderFakes.h"
#include "RecorderTestSupport.h"
#include "model/TamrixError.h"
#include "platform/capture/MonotonicClock.h"
#include "recording/ScreenRecorder.h"

#include <chrono>
#include <memory>
#include <thread>

namespace tamrix::test {

// What a recorder is made from, with the defaults of a plain screen recording of the scripted display.
struct RecorderChoice {
    CaptureMode mode = CaptureMode::screen;
    CodableRect captureRect{0, 0, 640, 360};
    uint32_t displayID = kDisplayID;
    std::optional<SelectedWindow> window = std::nullopt;
    bool systemAudio = false;
    bool microphone = false;
    bool webcam = false;
};

// A recorder on scripted services, writing into a fresh folder.
class ScriptedRecorderTest : public RecordingFolderTest {
  protected:
    ScreenRecorder& make(const RecorderChoice& choice = {}) {
        recorder_ = std::make_unique<ScreenRecorder>(movie(), choice.captureRect, choice.displayID,
                                                     choice.mode, choice.window, choice.systemAudio,
                                                     choice.microphone, choice.webcam, desktop_.services());
        return *recorder_;
    }
    ScreenRecorder& started(const RecorderChoice& choice = {}) {
        ScreenRecorder& recorder = make(choice);
        recorder.startCapture().get();
        return recorder;
    }
    // Delivers frames stamped t0 + i/60 for i in [first, first + count), at the pace of a live stream.
    void deliverFrames(media::Time t0, int first, int count) {
        for (int i = first; i < first + count; ++i) {
            desktop_.stream->deliver(t0 + media::Time{i, 60});
            desktop_.stream->flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    // The counts of the stop's log lines; -1 when missing.
    long writtenFrames() const { return loggedCount("Stopping capture, ", " frames written"); }
    long droppedFrames() const { return loggedCount("Frames dropped: ", ""); }
    long loggedCount(const std::string& prefix, const std::string& suffix) const {
        const std::string line = log_.startingWith(prefix);
        if (line.empty() || !line.ends_with(suffix)) return -1;
        return std::stol(line.substr(prefix.size()));
    }
    RecordingMetadata stop() { return recorder_->stopCapture().get(); }

    static media::Time now() { return capture::MonotonicClock::now(); }

    RecorderLog log_;
    ScriptedDesktop desktop_;
    std::unique_ptr<ScreenRecorder> recorder_;
};

} // namespace tamrix::test
