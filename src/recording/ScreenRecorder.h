#pragma once

#include "model/CaptureMode.h"
#include "model/CodableRect.h"
#include "model/RecordingMetadata.h"
#include "model/SelectedWindow.h"
#include "platform/capture/ContentFilter.h"
#include "platform/capture/ScreenStream.h"
#include "platform/capture/StreamConfiguration.h"
#include "platform/media/Time.h"
#include "platform/media/WriterSettings.h"
#include "recording/CaptureServices.h"
#include "recording/RecordingInterruption.h"
#include "recording/RecordingResult.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace media {
class AssetWriter;
struct SampleBuffer;
class SerialQueue;
class WriterInput;
} // namespace media

namespace tamrix {

class CursorTracker;

// The capture engine of one recording: the screen stream, system audio, microphone and webcam into
// "recording.mov" and "webcam.mov", with the cursor tracker beside them. Started once, stopped once;
// both run on the recorder's own thread and are awaited through the futures.
//
// Threads: screen frames arrive on "com.tamrix.capture", system audio on "com.tamrix.systemaudio",
// microphone audio on "com.tamrix.mic", webcam frames on "com.tamrix.webcam"; the counters and flags
// they share live on "com.tamrix.recorder.state" and are touched only by synchronous calls onto it.
// What goes wrong while recording reaches the owner on "com.tamrix.recorder.report".
class ScreenRecorder {
  public:
    using InterruptionHandler = std::function<void(const RecordingInterruption&)>;

    // Bits a second of "recording.mov".
    static constexpr int64_t kMovieBitRate = 50'000'000;
    // A minute of the movie must fit on the disk for a recording to start; below ten seconds' worth a
    // running recording is ended, so that what was recorded can still be closed properly.
    static constexpr uint64_t kStartFreeSpace = 60 * kMovieBitRate / 8;
    static constexpr uint64_t kLowFreeSpace = 10 * kMovieBitRate / 8;

    // outputURL: "recording.mov" inside the recording folder. captureRect: in points, from the
    // display's top-left corner (screen, area) or in the desktop's space (a window's frame).
    ScreenRecorder(std::filesystem::path outputURL, CodableRect captureRect, std::uint32_t displayID,
                   CaptureMode captureMode, std::optional<SelectedWindow> selectedWindow,
                   bool systemAudioEnabled, bool microphoneAudioEnabled, bool webcamEnabled,
                   CaptureServices services = CaptureServices::system());
    // Waits for a start or stop under way; a recording never stopped is cancelled.
    ~ScreenRecorder();
    ScreenRecorder(const ScreenRecorder&) = delete;
    ScreenRecorder& operator=(const ScreenRecorder&) = delete;

    // Set before startCapture. Told of a stream that ends by itself, an audio source, pointer sampler
    // or click monitor that breaks, and a writer failure or a disk about to fill up; the last two end
    // the recording at once, as a stop would, and the later stopCapture returns what was kept. The
    // handler runs on the recorder's report queue, never once the recorder is being destroyed; it may
    // call stopCapture but must not wait there for its result.
    void setInterruptionHandler(InterruptionHandler handler);

    // Fails with TamrixError, or with the platform's own error (CaptureError) unchanged. A failed start
    // leaves nothing running and no file being written.
    std::future<void> startCapture();
    // Only the stream's stop could fail it; writer trouble is logged and given in the result's error.
    std::future<RecordingResult> stopCapture();

    // AAC at 48 kHz.
    static media::AudioSettings makeAudioSettings(int channels, int64_t bitRate);

    const std::filesystem::path& outputURL() const { return outputURL_; }

  private:
    // Shared by the sample queues; read and written only on stateQueue_.
    struct State {
        bool isWriting = false;
        std::optional<media::Time> firstSampleTime; // the movie's start
        int64_t frameCount = 0;
        int64_t offeredFrameCount = 0;
        int64_t droppedFrameCount = 0; // complete frames the writer could not take
        bool didCaptureSystemAudio = false;
        bool didCaptureMicAudio = false;
        bool didCaptureWebcam = false;
        std::optional<std::string> streamStopReason;
        std::optional<RecordingInterruption> ending; // what ended the recording before the stop
        bool closing = false;                        // the recorder is being destroyed
    };

    // What the stream records, at what size, and the rectangle the cursor counts from.
    struct CaptureTarget {
        capture::ContentFilter filter;
        capture::StreamConfiguration configuration;
        desktop::Rect area; // in the desktop's points
    };

    void start();
    void runStartSteps();
    CaptureTarget chooseTarget();
    void checkFreeSpaceToStart();
    void setUpMovieWriter(const capture::StreamConfiguration& configuration);
    void setUpMicrophone();
    void setUpWebcam();
    void startStream(const CaptureTarget& target);
    void startCapturePipelines();
    void abandonStart();
    RecordingResult stop();
    RecordingResult finish();
    void finishMovie(RecordingResult& result);
    void finishWebcamMovie();
    RecordingMetadata makeMetadata(const State& state);

    State readState();
    void handleScreenFrame(const media::SampleBuffer& frame, capture::FrameStatus status);
    void handleSystemAudio(const media::SampleBuffer& audio);
    void handleMicrophoneAudio(const media::SampleBuffer& audio);
    void handleWebcamFrame(const media::SampleBuffer& frame);
    void handleStreamStopped(const std::string& error);
    void checkWriterAndDisk(media::Time now);
    void report(RecordingInterruption interruption);
    void stopSources();
    void drainSampleQueues();

    // Given at creation.
    const std::filesystem::path outputURL_;
    const CodableRect captureRect_;
    const std::uint32_t displayID_;
    const CaptureMode captureMode_;
    const std::optional<SelectedWindow> selectedWindow_;
    const bool systemAudioEnabled_;
    const bool microphoneAudioEnabled_;
    const bool webcamEnabled_;
    const CaptureServices services_;
    InterruptionHandler interruptionHandler_; // set before the start

    // Written by the start (the stop clears the sources), read by the sample handlers once they run.
    double displayScaleFactor_ = 1.0;
    std::unique_ptr<capture::ScreenStream> stream_;
    std::unique_ptr<capture::AudioSource> systemAudioSource_; // part of the stream
    std::unique_ptr<media::AssetWriter> assetWriter_;
    std::shared_ptr<media::WriterInput> videoInput_;
    std::shared_ptr<media::WriterInput> systemAudioInput_;
    std::shared_ptr<media::WriterInput> micAudioInput_;
    std::unique_ptr<capture::AudioSource> micSource_;
    std::unique_ptr<capture::CameraSource> webcamSource_;
    std::unique_ptr<media::AssetWriter> webcamAssetWriter_;
    std::shared_ptr<media::WriterInput> webcamVideoInput_;
    std::unique_ptr<CursorTracker> cursorTracker_;

    std::unique_ptr<media::SerialQueue> stateQueue_;
    State state_; // on stateQueue_ only
    std::unique_ptr<media::SerialQueue> captureQueue_;
    std::unique_ptr<media::SerialQueue> systemAudioQueue_;
    std::unique_ptr<media::SerialQueue> micQueue_;
    std::unique_ptr<media::SerialQueue> webcamQueue_;
    media::Time lastHealthCheck_ = media::Time::invalid(); // on captureQueue_ only
    std::unique_ptr<media::SerialQueue> reportQueue_;
    // Runs the start and the stop, off the caller's thread.
    std::unique_ptr<media::SerialQueue> executor_;
    std::optional<RecordingResult> result_; // on executor_ only: a stop that has run
};

} // namespace tamrix
