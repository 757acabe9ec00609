#pragma once

#include "RecorderFakes.h"
#include "RecorderTestSupport.h"
#include "model/TamrixError.h"
#include "platform/capture/MonotonicClock.h"
#include "recording/ScreenRecorder.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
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
        recorder_->setInterruptionHandler([this](const RecordingInterruption& interruption) {
            std::lock_guard lock(interruptionsMutex_);
            interruptions_.push_back(interruption);
            interruptionsChanged_.notify_all();
        });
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
    RecordingResult stop() { return recorder_->stopCapture().get(); }
    // What the recorder reports while it runs, in order.
    std::vector<RecordingInterruption> interruptions() {
        std::lock_guard lock(interruptionsMutex_);
        return interruptions_;
    }
    // Waits until the recorder has reported at least count interruptions.
    bool awaitInterruptions(size_t count) {
        std::unique_lock lock(interruptionsMutex_);
        return interruptionsChanged_.wait_for(lock, std::chrono::seconds(20),
                                              [&] { return interruptions_.size() >= count; });
    }

    static media::Time now() { return capture::MonotonicClock::now(); }

    RecorderLog log_;
    ScriptedDesktop desktop_;
    std::mutex interruptionsMutex_;
    std::condition_variable interruptionsChanged_;
    std::vector<RecordingInterruption> interruptions_;
    // Last: destroyed first, while what its reports reach is still here.
    std::unique_ptr<ScreenRecorder> recorder_;
};

} // namespace tamrix::test
