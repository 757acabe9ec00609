#include "platform/capture/TestCameraSource.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/capture/PixelOps.h"
#include "platform/capture/RepeatingTimer.h"
#include "platform/media/PixelBuffer.h"
#include "platform/media/SerialQueue.h"

namespace capture {

TestCameraSource::TestCameraSource(Options options) : options_(std::move(options)) {}

TestCameraSource::~TestCameraSource() {
    stop();
}

CameraFormat TestCameraSource::open() {
    if (!options_.format) throw CaptureError("No camera");
    return *options_.format;
}

void TestCameraSource::start(FrameHandler handler, media::SerialQueue& queue) {
    if (timer_) throw CaptureError("The camera is already running");
    CameraFormat format = open();
    pool_ = std::make_unique<media::PixelBufferPool>(format.width, format.height);
    handler_ = std::move(handler);
    queue_ = &queue;
    timer_ = std::make_unique<RepeatingTimer>("com.tamrix.testcamera", options_.interval, [this] { tick(); });
}

void TestCameraSource::stop() {
    if (timer_) timer_->stop();
    timer_.reset();
}

int TestCameraSource::deliveredCount() const {
    return delivered_.load();
}

void TestCameraSource::tick() {
    media::PixelBufferRef frame = pool_->acquire();
    const uint32_t colour = colourNow_ ? colourNow_() : options_.colour;
    const uint32_t bgra = 0xFF000000u | colour; // 0xAARRGGBB is B, G, R, A in memory
    fillPixels(ImageView{frame->data(), frame->width(), frame->height(), frame->stride()}, 0, 0,
               frame->width(), frame->height(), bgra);
    media::SampleBuffer sample;
    sample.presentationTime = MonotonicClock::now();
    sample.duration = media::Time{options_.interval.count(), MonotonicClock::kTimescale};
    sample.video = std::move(frame);
    ++delivered_;
    queue_->async([handler = handler_, sample = std::move(sample)] { handler(sample); });
}

} // namespace capture
