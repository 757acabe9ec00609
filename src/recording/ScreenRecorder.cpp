#include "recording/ScreenRecorder.h"

#include "model/TamrixError.h"
#include "platform/capture/CaptureError.h"
#include "platform/media/AssetWriter.h"
#include "platform/media/MediaError.h"
#include "platform/media/SampleBuffer.h"
#include "platform/media/SerialQueue.h"
#include "platform/media/ThreadPriority.h"
#include "platform/media/WriterInput.h"
#include "recording/CaptureGeometry.h"
#include "recording/CursorTimeline.h"
#include "recording/CursorTracker.h"
#include "recording/RecorderLog.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tamrix {
namespace {

constexpr double kExpectedFrameRate = 60;
constexpr int64_t kStreamQueueBudget = int64_t{128} << 20;
constexpr int64_t kWebcamBitRate = 2'000'000;
// The encoder budgets its first frames by the expected rate; without one it starves them (grey
// pictures) until its rate control has seen enough timestamps. Cameras run at about this rate.
constexpr double kWebcamFrameRateHint = 30;
// An interrupted recording keeps all but its last fragment.
const media::Time kMovieFragmentInterval{2, 1};

using Source = RecordingInterruption::Source;

// How often a running recording looks at its writer and at the free disk space.
const media::Time kHealthCheckInterval{1, 1};

std::string megabytes(uint64_t bytes) {
    return std::to_string(bytes / 1'000'000) + " MB";
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? "." : file.parent_path();
}

bool isFinite(const CodableRect& rect) {
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
           std::isfinite(rect.height);
}

const char* flagText(bool flag) {
    return flag ? "true" : "false";
}

// "801.5", "1512.0": a point value as the log shows it.
std::string pointText(double value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string rectText(const CodableRect& rect) {
    return "(" + pointText(rect.x) + ", " + pointText(rect.y) + ", " + pointText(rect.width) + ", " +
           pointText(rect.height) + ")";
}

std::shared_ptr<media::WriterInput> makeRealTimeInput(std::shared_ptr<media::WriterInput> input) {
    input->setExpectsMediaDataInRealTime(true);
    return input;
}

void finishAndWait(media::AssetWriter& writer) {
    std::promise<void> finished;
    writer.finishWriting([&finished] { finished.set_value(); });
    finished.get_future().wait();
}

template <typename Result, typename Work> std::future<Result> runOn(media::SerialQueue& queue, Work work) {
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> future = promise->get_future();
    queue.async([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                promise->set_value();
            } else {
                promise->set_value(work());
            }
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    return future;
}

} // namespace

ScreenRecorder::ScreenRecorder(std::filesystem::path outputURL, CodableRect captureRect,
                               std::uint32_t displayID, CaptureMode captureMode,
                               std::optional<SelectedWindow> selectedWindow, bool systemAudioEnabled,
                               bool microphoneAudioEnabled, bool webcamEnabled, CaptureServices services)
    : outputURL_(std::move(outputURL)), captureRect_(captureRect), displayID_(displayID),
      captureMode_(captureMode), selectedWindow_(std::move(selectedWindow)),
      systemAudioEnabled_(systemAudioEnabled), microphoneAudioEnabled_(microphoneAudioEnabled),
      webcamEnabled_(webcamEnabled), services_(std::move(services)),
      stateQueue_(std::make_unique<media::SerialQueue>("com.tamrix.recorder.state")),
      reportQueue_(std::make_unique<media::SerialQueue>("com.tamrix.recorder.report")),
      executor_(std::make_unique<media::SerialQueue>("com.tamrix.recorder")) {}

ScreenRecorder::~ScreenRecorder() {
    // From here on nothing is reported and no stop is queued; those already queued run first.
    stateQueue_->sync([this] {
        state_.isWriting = false;
        state_.closing = true;
    });
    reportQueue_.reset();
    executor_.reset();
    stopSources();
    drainSampleQueues();
    // Writers that were never finished cancel themselves and remove their files.
}

void ScreenRecorder::setInterruptionHandler(InterruptionHandler handler) {
    interruptionHandler_ = std::move(handler);
}

media::AudioSettings ScreenRecorder::makeAudioSettings(int channels, int64_t bitRate) {
    return media::AudioSettings{.sampleRate = 48000, .channels = channels, .bitRate = bitRate};
}

std::future<void> ScreenRecorder::startCapture() {
    return runOn<void>(*executor_, [this] { start(); });
}

std::future<RecordingResult> ScreenRecorder::stopCapture() {
    return runOn<RecordingResult>(*executor_, [this] { return stop(); });
}

void ScreenRecorder::start() {
    try {
        runStartSteps();
    } catch (...) {
        abandonStart();
        throw;
    }
}

void ScreenRecorder::runStartSteps() {
    const CaptureTarget target = chooseTarget();
    checkFreeSpaceToStart();
    setUpMovieWriter(target.configuration);
    cursorTracker_ = std::make_unique<CursorTracker>(
        target.area, services_.makePointerSampler(), services_.makeClickMonitor(),
        [this](const std::string& error) {
            qCCritical(recorderLogger, "Cursor tracking failed: %s", error.c_str());
            report({Source::cursor, error, false});
        });
    cursorTracker_->start();
    if (micAudioInput_) setUpMicrophone();
    if (webcamEnabled_) setUpWebcam();
    startStream(target);
    startCapturePipelines();
    qCInfo(recorderLogger, "Capture started");
}

ScreenRecorder::CaptureTarget ScreenRecorder::chooseTarget() {
    // The display and its scale.
    const capture::ShareableContent content = services_.shareableContent();
    auto display = std::find_if(content.displays.begin(), content.displays.end(),
                                [&](const capture::Display& d) { return d.displayID == displayID_; });
    if (display == content.displays.end()) throw TamrixError::captureStartFailed("Display not found");
    // An area must show some of its display; no rectangle may hold a value the metadata cannot carry.
    if (!isFinite(captureRect_)) throw TamrixError::invalidSelection();
    if (captureMode_ == CaptureMode::area &&
        !desktop::Rect{0, 0, static_cast<double>(display->width), static_cast<double>(display->height)}
             .intersects(
                 desktop::Rect{captureRect_.x, captureRect_.y, captureRect_.width, captureRect_.height}))
        throw TamrixError::invalidSelection();
    qCInfo(recorderLogger, "Display: %ldx%ld, captureRect: %s", static_cast<long>(display->width),
           static_cast<long>(display->height), rectText(captureRect_).c_str());
    // From the same reading as the display: a second lookup could miss it and guess.
    displayScaleFactor_ = display->backingScaleFactor;

    // What the stream records, and at what size.
    const std::string ownID = capture::kOwnApplicationIdentifier;
    std::vector<capture::Window> excluded;
    for (const capture::Window& window : content.windows)
        if (window.owningApplication && window.owningApplication->bundleIdentifier == ownID)
            excluded.push_back(window);
    CaptureTarget target;
    std::optional<capture::Window> window;
    switch (captureMode_) {
    case CaptureMode::screen:
        target.filter = capture::ContentFilter::displayExcluding(*display, excluded);
        break;
    case CaptureMode::window: {
        if (!selectedWindow_) throw TamrixError::captureStartFailed("No window selected");
        auto found =
            std::find_if(content.windows.begin(), content.windows.end(),
                         [&](const capture::Window& w) { return w.windowID == selectedWindow_->windowID; });
        if (found == content.windows.end()) throw TamrixError::captureStartFailed("Window not found");
        window = *found;
        target.filter = capture::ContentFilter::desktopIndependentWindow(*window);
        break;
    }
    case CaptureMode::area:
        target.filter = capture::ContentFilter::displayExcluding(*display, excluded);
        target.configuration.sourceRect =
            desktop::Rect{captureRect_.x, captureRect_.y, captureRect_.width, captureRect_.height};
        break;
    }
    const StreamSize size = streamSize(captureMode_, *display, window, captureRect_, displayScaleFactor_);
    target.configuration.width = static_cast<int>(size.width);
    target.configuration.height = static_cast<int>(size.height);
    target.configuration.minimumFrameInterval = media::Time{1, 60};
    // Converted as captured, so that the writer's second of backlog fits in memory; the stream's own
    // depth covers a capture queue that falls behind for up to half as long, within a budget of its own.
    target.configuration.pixelFormat = media::PixelFormat::yuv420;
    const int64_t frameBytes = std::max<int64_t>(1, size.width * size.height * 3 / 2);
    target.configuration.queueDepth =
        static_cast<int>(std::clamp<int64_t>(kStreamQueueBudget / frameBytes, 8, 30));
    target.area = capturedArea(captureMode_, *display, captureRect_);
    if (systemAudioEnabled_) systemAudioSource_ = services_.makeSystemAudio();
    qCInfo(recorderLogger, "Capturing %s: %ldx%ld, systemAudio: %s, mic: %s",
           std::string(rawValue(captureMode_)).c_str(), static_cast<long>(size.width),
           static_cast<long>(size.height), flagText(systemAudioEnabled_), flagText(microphoneAudioEnabled_));
    return target;
}

void ScreenRecorder::checkFreeSpaceToStart() {
    if (!services_.freeSpace) return;
    const std::filesystem::path folder = folderOf(outputURL_);
    const std::optional<uint64_t> free = services_.freeSpace(folder);
    if (free && *free < kStartFreeSpace)
        throw TamrixError::captureStartFailed("Not enough disk space: " + megabytes(*free) + " free in " +
                                              folder.string() + ", a recording needs " +
                                              megabytes(kStartFreeSpace));
}

void ScreenRecorder::setUpMovieWriter(const capture::StreamConfiguration& configuration) {
    try {
        assetWriter_ = std::make_unique<media::AssetWriter>(outputURL_, media::FileType::quickTimeMovie);
        assetWriter_->setMovieFragmentInterval(kMovieFragmentInterval);
    } catch (const media::MediaError&) {
        assetWriter_.reset();
    }
    videoInput_ = makeRealTimeInput(media::WriterInput::makeVideo(media::VideoSettings{
        .width = configuration.width,
        .height = configuration.height,
        .averageBitRate = kMovieBitRate,
        .expectedFrameRate = kExpectedFrameRate,
        .profile = media::VideoProfile::high,
        // An exact seek in the editor decodes from the previous key frame: keep that within a second.
        .keyFrameInterval = static_cast<int>(kExpectedFrameRate),
    }));
    // A size the encoder cannot take (an empty area) is a writer that cannot be made.
    if (!assetWriter_ || !assetWriter_->canAdd(*videoInput_))
        throw TamrixError::assetWriterFailed("Failed to create writer");
    assetWriter_->add(videoInput_);
    if (systemAudioEnabled_) {
        systemAudioInput_ = makeRealTimeInput(media::WriterInput::makeAudio(makeAudioSettings(2, 128000)));
        assetWriter_->add(systemAudioInput_);
    }
    if (microphoneAudioEnabled_) {
        // On Linux a microphone is granted when there is one to record from.
        micSource_ = services_.makeMicrophone();
        if (micSource_ && micSource_->isAvailable()) {
            micAudioInput_ = makeRealTimeInput(media::WriterInput::makeAudio(makeAudioSettings(1, 64000)));
            assetWriter_->add(micAudioInput_);
        } else {
            qCCritical(recorderLogger, "Microphone access denied, skipping mic recording");
            micSource_.reset();
        }
    }
    if (!assetWriter_->startWriting())
        throw TamrixError::assetWriterFailed(assetWriter_->error().value_or("Unknown"));
}

void ScreenRecorder::setUpMicrophone() {
    // The input stays in the movie and receives nothing when this fails.
    try {
        micSource_->open();
        micQueue_ = std::make_unique<media::SerialQueue>("com.tamrix.mic");
    } catch (const capture::CaptureError&) {
        qCCritical(recorderLogger, "Failed to set up microphone capture device");
        micAudioInput_.reset();
        micSource_.reset();
    }
}

void ScreenRecorder::startStream(const CaptureTarget& target) {
    // Set before the stream exists, so that its first frame is taken.
    stateQueue_->sync([this] { state_.isWriting = true; });
    stream_ = services_.makeScreenStream(target.filter, target.configuration);
    captureQueue_ = std::make_unique<media::SerialQueue>("com.tamrix.capture");
    captureQueue_->async([] { media::ThreadPriority::raiseForGood(); });
    stream_->setFrameHandler([this](const media::SampleBuffer& frame,
                                    capture::FrameStatus status) { handleScreenFrame(frame, status); },
                             *captureQueue_);
    stream_->setStopHandler([this](const std::string& error) { handleStreamStopped(error); });
    // System audio is part of the stream: its failure is the stream's.
    if (systemAudioSource_) {
        systemAudioQueue_ = std::make_unique<media::SerialQueue>("com.tamrix.systemaudio");
        systemAudioSource_->open();
    }
    stream_->start();
    if (systemAudioSource_) {
        systemAudioSource_->start([this](const media::SampleBuffer& audio) { handleSystemAudio(audio); },
                                  [this](const std::string& error) {
                                      qCCritical(recorderLogger, "System audio stopped with error: %s",
                                                 error.c_str());
                                      report({Source::systemAudio, error, false});
                                  },
                                  *systemAudioQueue_);
    }
}

void ScreenRecorder::startCapturePipelines() {
    if (micSource_) {
        try {
            micSource_->start([this](const media::SampleBuffer& audio) { handleMicrophoneAudio(audio); },
                              [this](const std::string& error) {
                                  qCCritical(recorderLogger, "Microphone stopped with error: %s",
                                             error.c_str());
                                  report({Source::microphone, error, false});
                              },
                              *micQueue_);
        } catch (const capture::CaptureError&) {
            qCCritical(recorderLogger, "Failed to set up microphone capture device");
        }
    }
    if (webcamSource_) {
        try {
            webcamSource_->start([this](const media::SampleBuffer& frame) { handleWebcamFrame(frame); },
                                 *webcamQueue_);
        } catch (const capture::CaptureError&) {
            qCCritical(recorderLogger, "Failed to create webcam device input");
        }
    }
}

void ScreenRecorder::setUpWebcam() {
    // On Linux a camera is granted when there is one to record from.
    std::unique_ptr<capture::CameraSource> camera = services_.makeCamera ? services_.makeCamera() : nullptr;
    if (!camera || !camera->isAvailable()) {
        qCCritical(recorderLogger, "Camera access denied or no camera available, skipping webcam recording");
        return;
    }
    capture::CameraFormat format;
    try {
        format = camera->open();
    } catch (const capture::CaptureError&) {
        qCCritical(recorderLogger, "Failed to create webcam device input");
        return;
    }
    auto queue = std::make_unique<media::SerialQueue>("com.tamrix.webcam");
    qCInfo(recorderLogger, "Webcam resolution: %ldx%ld", static_cast<long>(format.width),
           static_cast<long>(format.height));

    std::unique_ptr<media::AssetWriter> writer;
    try {
        writer = std::make_unique<media::AssetWriter>(outputURL_.parent_path() / "webcam.mov",
                                                      media::FileType::quickTimeMovie);
    } catch (const media::MediaError&) {
        qCCritical(recorderLogger, "Failed to create webcam asset writer");
        return;
    }
    // The encoder needs even sides; frames of another size are scaled to the movie's.
    auto input = makeRealTimeInput(media::WriterInput::makeVideo(media::VideoSettings{
        .width = static_cast<int>(evenDown(format.width)),
        .height = static_cast<int>(evenDown(format.height)),
        .averageBitRate = kWebcamBitRate,
        .expectedFrameRate = kWebcamFrameRateHint,
        .profile = std::nullopt,
        .keyFrameInterval = std::nullopt,
    }));
    if (!writer->canAdd(*input)) {
        qCCritical(recorderLogger, "Failed to start webcam writer: %s", "unknown");
        return;
    }
    writer->add(input);
    if (!writer->startWriting()) {
        qCCritical(recorderLogger, "Failed to start webcam writer: %s",
                   writer->error().value_or("unknown").c_str());
        return;
    }
    webcamAssetWriter_ = std::move(writer);
    webcamVideoInput_ = std::move(input);
    webcamSource_ = std::move(camera);
    webcamQueue_ = std::move(queue);
}

void ScreenRecorder::abandonStart() {
    stateQueue_->sync([this] { state_.isWriting = false; });
    stopSources();
    drainSampleQueues();
    if (assetWriter_) assetWriter_->cancelWriting();
    if (webcamAssetWriter_) webcamAssetWriter_->cancelWriting();
}

void ScreenRecorder::stopSources() {
    if (cursorTracker_) cursorTracker_->stop();
    if (micSource_) micSource_->stop();
    if (webcamSource_) webcamSource_->stop();
    if (stream_) stream_->stop();
    if (systemAudioSource_) systemAudioSource_->stop();
}

void ScreenRecorder::drainSampleQueues() {
    // The sources hand nothing more to the queues; what is queued runs now, so that no append can
    // follow the inputs' end.
    for (media::SerialQueue* queue :
         {captureQueue_.get(), systemAudioQueue_.get(), micQueue_.get(), webcamQueue_.get()})
        if (queue) queue->sync([] {});
}

RecordingResult ScreenRecorder::stop() {
    // A recording the recorder ended itself has already been stopped: the same result again.
    if (!result_) result_ = finish();
    return *result_;
}

RecordingResult ScreenRecorder::finish() {
    int64_t frameCount = 0;
    stateQueue_->sync([&] {
        state_.isWriting = false;
        frameCount = state_.frameCount;
    });
    qCInfo(recorderLogger, "Stopping capture, %ld frames written", static_cast<long>(frameCount));

    RecordingResult result;
    if (cursorTracker_) cursorTracker_->stop();
    if (micSource_) micSource_->stop();
    micSource_.reset();
    if (webcamSource_) webcamSource_->stop();
    webcamSource_.reset();
    if (stream_) {
        stream_->stop();
        result.stats.framesDroppedByStream = stream_->skippedFrameCount();
    }
    if (systemAudioSource_) systemAudioSource_->stop();
    stream_.reset();
    systemAudioSource_.reset();
    drainSampleQueues();

    const State state = readState();
    result.stats.framesOffered = state.offeredFrameCount;
    result.stats.framesWritten = state.frameCount;
    result.stats.framesDroppedByWriter = state.droppedFrameCount;
    result.stats.streamStopReason = state.streamStopReason;
    result.interruption = state.ending;
    qCInfo(recorderLogger, "Frames offered: %ld, written: %ld, dropped: %ld by the stream, %ld by the writer",
           static_cast<long>(result.stats.framesOffered), static_cast<long>(result.stats.framesWritten),
           static_cast<long>(result.stats.framesDroppedByStream),
           static_cast<long>(result.stats.framesDroppedByWriter));
    if (state.firstSampleTime) {
        finishMovie(result);
    } else {
        qCCritical(recorderLogger, "No frames were captured");
        if (assetWriter_) assetWriter_->cancelWriting();
        result.error = TamrixError::noRecordingData();
    }
    if (assetWriter_) result.stats.writerStatus = assetWriter_->status();
    finishWebcamMovie();
    result.metadata = makeMetadata(readState());
    return result;
}

void ScreenRecorder::finishMovie(RecordingResult& result) {
    for (const auto& input : {videoInput_, systemAudioInput_, micAudioInput_})
        if (input) input->markAsFinished();
    if (assetWriter_) finishAndWait(*assetWriter_);
    qCInfo(recorderLogger, "Asset writer finished, status: %ld",
           assetWriter_ ? static_cast<long>(assetWriter_->status()) : -1L);
    if (!assetWriter_) return;
    result.stats.writerError = assetWriter_->error();
    if (result.stats.writerError)
        qCCritical(recorderLogger, "Asset writer error: %s", result.stats.writerError->c_str());
    if (assetWriter_->status() == media::WriterStatus::failed)
        result.error = TamrixError::assetWriterFailed(result.stats.writerError.value_or("Unknown"));
    // The movie is complete, but still in fragments.
    result.stats.indexError = assetWriter_->indexError();
    if (result.stats.indexError)
        qCCritical(recorderLogger, "Cannot index the movie: %s", result.stats.indexError->c_str());
}

void ScreenRecorder::finishWebcamMovie() {
    if (readState().didCaptureWebcam) {
        if (webcamVideoInput_) webcamVideoInput_->markAsFinished();
        if (webcamAssetWriter_) finishAndWait(*webcamAssetWriter_);
        qCInfo(recorderLogger, "Webcam writer finished, status: %ld",
               webcamAssetWriter_ ? static_cast<long>(webcamAssetWriter_->status()) : -1L);
    } else if (webcamAssetWriter_) {
        webcamAssetWriter_->cancelWriting();
    }
}

RecordingMetadata ScreenRecorder::makeMetadata(const State& state) {
    std::vector<CursorPosition> positions;
    std::vector<ClickEvent> clicks;
    if (cursorTracker_) {
        positions = cursorTracker_->positions();
        clicks = cursorTracker_->clicks();
        // The tracker started before the stream: count from the movie's first frame instead.
        if (state.firstSampleTime)
            rebaseToMovieStart(positions, clicks,
                               (*state.firstSampleTime - cursorTracker_->startTime()).seconds());
    }
    RecordingMetadata metadata;
    metadata.startTime = 0;
    metadata.endTime = positions.empty() ? 0 : positions.back().timestamp;
    metadata.captureRect = captureRect_;
    metadata.displayID = displayID_;
    metadata.frameRate = 60;
    metadata.displayScaleFactor = displayScaleFactor_;
    metadata.cursorPositions = std::move(positions);
    metadata.clickEvents = std::move(clicks);
    metadata.hasSystemAudio = state.didCaptureSystemAudio;
    metadata.hasMicrophoneAudio = state.didCaptureMicAudio;
    metadata.hasWebcam = state.didCaptureWebcam;
    return metadata;
}

ScreenRecorder::State ScreenRecorder::readState() {
    State copy;
    stateQueue_->sync([&] { copy = state_; });
    return copy;
}

void ScreenRecorder::handleScreenFrame(const media::SampleBuffer& frame, capture::FrameStatus status) {
    const State state = readState();
    if (!state.isWriting) return;
    // Only frames with new content are written; the movie starts at the first of them.
    if (status != capture::FrameStatus::complete || !videoInput_) return;
    bool appended = false;
    if (videoInput_->isReadyForMoreMediaData()) {
        if (!state.firstSampleTime) {
            stateQueue_->sync([&] { state_.firstSampleTime = frame.presentationTime; });
            if (assetWriter_) assetWriter_->startSession(frame.presentationTime);
            qCInfo(recorderLogger, "First frame at %f", frame.presentationTime.seconds());
        }
        appended = videoInput_->append(frame);
    }
    stateQueue_->sync([&] {
        ++state_.offeredFrameCount;
        if (appended)
            ++state_.frameCount;
        else
            ++state_.droppedFrameCount;
    });
    if (!appended || !lastHealthCheck_.isValid() ||
        frame.presentationTime - lastHealthCheck_ >= kHealthCheckInterval)
        checkWriterAndDisk(frame.presentationTime);
}

void ScreenRecorder::checkWriterAndDisk(media::Time now) {
    lastHealthCheck_ = now;
    // A writer that failed (a full disk) takes nothing more: the recording ends with what it holds.
    if (assetWriter_ && assetWriter_->status() == media::WriterStatus::failed) {
        const std::string reason = assetWriter_->error().value_or("Unknown");
        qCCritical(recorderLogger, "Asset writer failed, ending the recording: %s", reason.c_str());
        return report({Source::writer, reason, true});
    }
    if (!services_.freeSpace) return;
    const std::filesystem::path folder = folderOf(outputURL_);
    const std::optional<uint64_t> free = services_.freeSpace(folder);
    if (free && *free < kLowFreeSpace) {
        const std::string reason = "Only " + megabytes(*free) + " left on the disk of " + folder.string();
        qCCritical(recorderLogger, "Disk almost full, ending the recording: %s", reason.c_str());
        report({Source::diskSpace, reason, true});
    }
}

void ScreenRecorder::report(RecordingInterruption interruption) {
    stateQueue_->sync([&] {
        if (state_.closing) return;
        if (interruption.endedRecording) {
            // Once: a stop under way has its own end, and the first cause is the one kept.
            if (!state_.isWriting) return;
            state_.isWriting = false;
            state_.ending = interruption;
            executor_->async([this] { stop(); });
        }
        if (interruptionHandler_)
            reportQueue_->async([handler = interruptionHandler_, interruption] { handler(interruption); });
    });
}

void ScreenRecorder::handleSystemAudio(const media::SampleBuffer& audio) {
    const State state = readState();
    if (!state.isWriting || !systemAudioInput_) return;
    // Nothing is written before the movie's first frame.
    if (!systemAudioInput_->isReadyForMoreMediaData() || !state.firstSampleTime) return;
    systemAudioInput_->append(audio);
    if (!state.didCaptureSystemAudio) stateQueue_->sync([this] { state_.didCaptureSystemAudio = true; });
}

void ScreenRecorder::handleMicrophoneAudio(const media::SampleBuffer& audio) {
    const State state = readState();
    if (!state.isWriting || !micAudioInput_) return;
    if (!micAudioInput_->isReadyForMoreMediaData() || !state.firstSampleTime) return;
    micAudioInput_->append(audio);
    if (!state.didCaptureMicAudio) stateQueue_->sync([this] { state_.didCaptureMicAudio = true; });
}

void ScreenRecorder::handleWebcamFrame(const media::SampleBuffer& frame) {
    const State state = readState();
    if (!state.isWriting || !webcamVideoInput_) return;
    if (!webcamVideoInput_->isReadyForMoreMediaData() || !state.firstSampleTime) return;
    // Camera and screen share the monotonic clock: the webcam movie starts at the screen movie's first
    // frame and each camera frame keeps its real distance from it, so that a face stays in step with
    // the voice. Frames from before the movie's start are dropped, as audio is.
    if (frame.presentationTime < *state.firstSampleTime) return;
    if (!state.didCaptureWebcam) {
        if (webcamAssetWriter_) webcamAssetWriter_->startSession(*state.firstSampleTime);
        stateQueue_->sync([this] { state_.didCaptureWebcam = true; });
    }
    webcamVideoInput_->append(frame);
}

void ScreenRecorder::handleStreamStopped(const std::string& error) {
    qCCritical(recorderLogger, "Stream stopped with error: %s", error.c_str());
    stateQueue_->sync([&] {
        if (!state_.streamStopReason) state_.streamStopReason = error;
    });
    report({Source::stream, error, false});
}

} // namespace tamrix
