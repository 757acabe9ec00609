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
    // The stream ends by itself: nothing is delivered after the report.
    void reportStop(const std::string& error);

    capture::ContentFilter filter;
    capture::StreamConfiguration configuration;

  private:
    friend class ScriptedStream;
    capture::ScreenStream::FrameHandler frames_;
    capture::ScreenStream::StopHandler stopHandler_;
    media::PixelBufferRef picture_;
    uint32_t pictureColour_ = 0;
    bool reportedStop_ = false; // under mutex_
};

class AudioScript : public ScriptedSource {
  public:
    // frames of a constant level at 48 kHz.
    void deliver(media::Time at, int frames = 480, float level = 0.25f);

    int channels = 2;
    bool available = true;
    std::optional<std::string> openError;

  private:
    friend class ScriptedAudio;
    capture::AudioSource::SampleHandler handler_;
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

    desktop::Point origin;
    std::chrono::nanoseconds interval{0};
    bool monitorStarted = false;
    bool monitorStopped = false;

  private:
    friend class ScriptedPointerSampler;
    friend class ScriptedClickMonitor;
    capture::PointerSampler::Handler samples_;
    capture::ClickMonitor::Handler presses_;
    media::SerialQueue* pressQueue_ = nullptr;
};

// One display (id 7) with its screen, nothing else on the desktop, and a script for every source.
struct ScriptedDesktop {
    ScriptedDesktop();

    capture::ShareableContent content;
    std::vector<desktop::Screen> screens;
    std::optional<std::string> contentError; // shareableContent throws CaptureError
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
