#include "RecorderFakes.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/PixelOps.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/SerialQueue.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tamrix::test {

bool ScriptedSource::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

bool ScriptedSource::stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

void ScriptedSource::flush() {
    media::SerialQueue* queue;
    {
        std::lock_guard lock(mutex_);
        queue = queue_;
    }
    if (queue) queue->sync([] {});
}

void ScriptedSource::failStartWith(std::string error) {
    std::lock_guard lock(mutex_);
    startError_ = std::move(error);
}

void ScriptedSource::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (queue_) queue_->async(std::move(work));
}

void ScriptedSource::throwIfStartFails() const {
    std::lock_guard lock(mutex_);
    if (startError_) throw capture::CaptureError(*startError_);
}

void ScriptedSource::begin(media::SerialQueue& queue) {
    std::lock_guard lock(mutex_);
    queue_ = &queue;
    started_ = true;
    stopped_ = false;
}

void ScriptedSource::end() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
}

void ScriptedSource::hand(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (!started_ || stopped_ || !queue_) return;
    queue_->async(std::move(work));
}

namespace {

media::PixelBufferRef solidFrame(int width, int height, uint32_t colour) {
    media::PixelBufferRef frame = media::PixelBuffer::make(width, height);
    capture::fillPixels(capture::ImageView{frame->data(), width, height, frame->stride()}, 0, 0, width,
                        height, 0xFF000000u | colour);
    return frame;
}

} // namespace

class ScriptedStream : public capture::ScreenStream {
  public:
    explicit ScriptedStream(std::shared_ptr<StreamScript> script) : script_(std::move(script)) {}
    ~ScriptedStream() override { stop(); }

    void setFrameHandler(FrameHandler handler, media::SerialQueue& queue) override {
        script_->frames_ = std::move(handler);
        std::lock_guard lock(script_->mutex_);
        script_->queue_ = &queue;
    }
    void setStopHandler(StopHandler handler) override { script_->stopHandler_ = std::move(handler); }
    void start() override {
        script_->throwIfStartFails();
        std::lock_guard lock(script_->mutex_);
        script_->started_ = true;
    }
    void stop() override { script_->end(); }
    int64_t skippedFrameCount() const override { return script_->skipped.load(); }

  private:
    std::shared_ptr<StreamScript> script_;
};

class ScriptedAudio : public capture::AudioSource {
  public:
    explicit ScriptedAudio(std::shared_ptr<AudioScript> script) : script_(std::move(script)) {}
    ~ScriptedAudio() override { stop(); }

    bool isAvailable() override { return script_->available; }
    void open() override {
        if (script_->openError) throw capture::CaptureError(*script_->openError);
    }
    void start(SampleHandler handler, ErrorHandler onError, media::SerialQueue& queue) override {
        script_->throwIfStartFails();
        script_->handler_ = std::move(handler);
        script_->onError_ = std::move(onError);
        script_->begin(queue);
    }
    void stop() override { script_->end(); }

  private:
    std::shared_ptr<AudioScript> script_;
};

class ScriptedCamera : public capture::CameraSource {
  public:
    explicit ScriptedCamera(std::shared_ptr<CameraScript> script) : script_(std::move(script)) {}
    ~ScriptedCamera() override { stop(); }

    bool isAvailable() override { return script_->format.has_value(); }
    capture::CameraFormat open() override {
        if (!script_->format) throw capture::CaptureError("No camera");
        return *script_->format;
    }
    void start(FrameHandler handler, media::SerialQueue& queue) override {
        script_->throwIfStartFails();
        script_->handler_ = std::move(handler);
        script_->begin(queue);
    }
    void stop() override { script_->end(); }

  private:
    std::shared_ptr<CameraScript> script_;
};

class ScriptedPointerSampler : public capture::PointerSampler {
  public:
    explicit ScriptedPointerSampler(std::shared_ptr<PointerScript> script) : script_(std::move(script)) {}
    ~ScriptedPointerSampler() override { stop(); }

    void setErrorHandler(ErrorHandler handler) override { script_->onError_ = std::move(handler); }
    void start(desktop::Point origin, std::chrono::nanoseconds interval, Handler handler,
               media::SerialQueue& queue) override {
        script_->throwIfStartFails();
        script_->origin = origin;
        script_->interval = interval;
        script_->samples_ = std::move(handler);
        script_->begin(queue);
    }
    void stop() override { script_->end(); }

  private:
    std::shared_ptr<PointerScript> script_;
};

class ScriptedClickMonitor : public capture::ClickMonitor {
  public:
    explicit ScriptedClickMonitor(std::shared_ptr<PointerScript> script) : script_(std::move(script)) {}
    ~ScriptedClickMonitor() override { stop(); }

    void setErrorHandler(ErrorHandler) override {}
    void start(desktop::Point, Handler handler, media::SerialQueue& queue) override {
        std::lock_guard lock(script_->mutex_);
        script_->presses_ = std::move(handler);
        script_->pressQueue_ = &queue;
        script_->monitorStarted = true;
        script_->monitorStopped = false;
    }
    void stop() override {
        std::lock_guard lock(script_->mutex_);
        script_->monitorStopped = true;
    }

  private:
    std::shared_ptr<PointerScript> script_;
};

void StreamScript::deliver(media::Time at, capture::FrameStatus status, uint32_t colour) {
    // One picture per colour, shared by its frames, so that delivering costs next to nothing.
    if (!picture_ || pictureColour_ != colour) {
        picture_ = solidFrame(configuration.width, configuration.height, colour);
        pictureColour_ = colour;
    }
    media::SampleBuffer frame =
        media::SampleBuffer::makeVideo(picture_, at, configuration.minimumFrameInterval);
    hand([this, frame, status] { frames_(frame, status); });
}

void StreamScript::reportStop(const std::string& error) {
    hand([this, error] { stopHandler_(error); });
    end();
}

void AudioScript::fail(const std::string& error) {
    hand([this, error] { onError_(error); });
    end();
}

void PointerScript::fail(const std::string& error) {
    hand([this, error] { onError_(error); });
    end();
}

void AudioScript::deliver(media::Time at, int frames, float level) {
    auto block = std::make_shared<media::AudioBuffer>();
    block->sampleRate = 48000;
    block->channels = channels;
    block->samples.assign(static_cast<size_t>(frames) * channels, level);
    media::SampleBuffer sample = media::SampleBuffer::makeAudio(block, at);
    hand([this, sample] { handler_(sample); });
}

void CameraScript::deliver(media::Time at, uint32_t colour) {
    const capture::CameraFormat size = format.value_or(capture::CameraFormat{});
    media::SampleBuffer frame =
        media::SampleBuffer::makeVideo(solidFrame(size.width, size.height, colour), at, media::Time{1, 30});
    hand([this, frame] { handler_(frame); });
}

void PointerScript::sample(double x, double y, media::Time at) {
    hand([this, x, y, at] { samples_(capture::PointerSample{x, y, at}); });
}

void PointerScript::press(double x, double y, media::Time at, bool isRightClick) {
    std::lock_guard lock(mutex_);
    if (!monitorStarted || monitorStopped || !pressQueue_) return;
    pressQueue_->async([this, x, y, at, isRightClick] {
        presses_(capture::PointerPress{x, y, at, isRightClick});
    });
}

ScriptedDesktop::ScriptedDesktop() {
    setDisplay(640, 360, 1.0);
    freeSpace = 100'000'000'000ull;
    microphone->channels = 1;
}

void ScriptedDesktop::setDisplay(int width, int height, double scale) {
    const desktop::Rect frame{0, 0, static_cast<double>(width), static_cast<double>(height)};
    content.displays = {capture::Display{kDisplayID, width, height, frame, scale}};
}

CaptureServices ScriptedDesktop::services() {
    CaptureServices services;
    services.shareableContent = [this] {
        if (contentError) throw capture::CaptureError(*contentError);
        return content;
    };
    services.makeScreenStream = [this](const capture::ContentFilter& filter,
                                       const capture::StreamConfiguration& configuration) {
        stream->filter = filter;
        stream->configuration = configuration;
        return std::make_unique<ScriptedStream>(stream);
    };
    services.makeSystemAudio = [this] { return std::make_unique<ScriptedAudio>(systemAudio); };
    services.makeMicrophone = [this] { return std::make_unique<ScriptedAudio>(microphone); };
    services.makeCamera = [this] { return std::make_unique<ScriptedCamera>(camera); };
    services.makePointerSampler = [this] { return std::make_unique<ScriptedPointerSampler>(pointer); };
    services.makeClickMonitor = [this] { return std::make_unique<ScriptedClickMonitor>(pointer); };
    services.freeSpace = [this](const std::filesystem::path&) { return freeSpace; };
    return services;
}

} // namespace tamrix::test
