#pragma once

// Scripted stand-ins for the platform services, so that the engine's rules can be checked frame by
// frame: the test says what each source delivers and when, as the real sources would (on the queue the
// engine gave them, never after stop).

#include "platform/capture/AudioSource.h"
#include "platform/capture/CameraSource.h"
#include "platform/capture/ClickMonitor.h"
#include "platform/capture/PointerSampler.h"
#include "platform/capture/ScreenStream.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/Time.h"
#include "recording/CaptureServices.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tamrix::test {

// Queues work for a source the way the real ones do: only between start and stop.
class ScriptedSource {
  public:
    bool started() const;
    bool stopped() const;
    // Waits until everything handed to the engine's queue has run.
    void flush();
    // start() throws CaptureError with this text.
    void failStartWith(std::string error);
    // Queues work on the engine's queue for this source, started or not (to hold the queue up).
    void post(std::function<void()> work);

  protected:
    void begin(media::SerialQueue& queue);
    void end();
    void hand(std::function<void()> work);
    void throwIfStartFails() const;

    mutable std::mutex mutex_;
    media::SerialQueue* queue_ = nullptr;
    bool started_ = false;
    bool stopped_ = false;
    std::optional<std::string> startError_;
};

class StreamScript : public ScriptedSource {
  public:
    // A frame of one colour (0xRRGGBB) at the configured size, stamped at the given time.
    void deliver(media::Time at, capture::FrameStatus status = capture::FrameStatus::complete,
                 uint32_t colour = 0x336699);
    // The stream ends by itself: the stop handler runs, and no frame follows.
    void reportStop(const std::string& error);

    capture::ContentFilter filter;
    capture::StreamConfiguration configuration;
    std::atomic<int64_t> skipped{0}; // what the stream reports as left out

  private:
    friend class ScriptedStream;
    capture::ScreenStream::FrameHandler frames_;
    capture::ScreenStream::StopHandler stopHandler_;
    media::PixelBufferRef picture_;
    uint32_t pictureColour_ = 0;
};

class AudioScript : public ScriptedSource {
  public:
    // frames of a constant level at 48 kHz.
    void deliver(media::Time at, int frames = 480, float level = 0.25f);

    // The source breaks: the error handler runs, and no block follows.
    void fail(const std::string& error);

    int channels = 2;
    bool available = true;
    std::optional<std::string> openError;

  private:
    friend class ScriptedAudio;
    capture::AudioSource::SampleHandler handler_;
    capture::AudioSource::ErrorHandler onError_;
};

class CameraScript : public ScriptedSource {
  public:
    void deliver(media::Time at, uint32_t colour = 0xFF8000);

    std::optional<capture::CameraFormat> format = capture::CameraSource::kMediumFormat; // none: no camera

  private:
    friend class ScriptedCamera;
    capture::CameraSource::FrameHandler handler_;
};

class PointerScript : public ScriptedSource {
  public:
    void sample(double x, double y, media::Time at);
    void press(double x, double y, media::Time at, bool isRightClick);
    // The sampler breaks while running.
    void fail(const std::string& error);

    desktop::Point origin;
    std::chrono::nanoseconds interval{0};
    bool monitorStarted = false;
    bool monitorStopped = false;

  private:
    friend class ScriptedPointerSampler;
    friend class ScriptedClickMonitor;
    capture::PointerSampler::Handler samples_;
    capture::PointerSampler::ErrorHandler onError_;
    capture::ClickMonitor::Handler presses_;
    media::SerialQueue* pressQueue_ = nullptr;
};

// One display (id 7), nothing else on the desktop, a disk with room to spare and a script for every
// source.
struct ScriptedDesktop {
    ScriptedDesktop();

    capture::ShareableContent content;
    std::optional<std::string> contentError; // shareableContent throws CaptureError
    std::optional<uint64_t> freeSpace;       // none: the disk cannot tell
    std::shared_ptr<StreamScript> stream = std::make_shared<StreamScript>();
    std::shared_ptr<AudioScript> systemAudio = std::make_shared<AudioScript>();
    std::shared_ptr<AudioScript> microphone = std::make_shared<AudioScript>();
    std::shared_ptr<CameraScript> camera = std::make_shared<CameraScript>();
    std::shared_ptr<PointerScript> pointer = std::make_shared<PointerScript>();

    void setDisplay(int width, int height, double scale);
    // Factories that hand out these scripts; they read the fields above when the engine asks.
    CaptureServices services();
};

constexpr uint32_t kDisplayID = 7;

} // namespace tamrix::test
