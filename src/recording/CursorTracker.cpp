#include "recording/CursorTracker.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/media/SerialQueue.h"

namespace tamrix {

CursorTracker::CursorTracker(desktop::Rect captureRect, std::unique_ptr<capture::PointerSampler> sampler,
                             std::unique_ptr<capture::ClickMonitor> clickMonitor, ErrorHandler onError)
    : captureRect_(captureRect), onError_(std::move(onError)), startTime_(capture::MonotonicClock::now()),
      queue_(std::make_unique<media::SerialQueue>("com.tamrix.cursor")), sampler_(std::move(sampler)),
      clickMonitor_(std::move(clickMonitor)) {}

CursorTracker::~CursorTracker() {
    stop();
    queue_.reset(); // runs what is queued while the lists are still here
}

void CursorTracker::start() {
    const desktop::Point origin = captureRect_.origin();
    auto onError = [this](const std::string& error) { report(error); };
    if (sampler_) {
        sampler_->setErrorHandler(onError);
        try {
            sampler_->start(
                origin, kSampleInterval, [this](const capture::PointerSample& s) { samplePosition(s); },
                *queue_);
        } catch (const capture::CaptureError& error) {
            report(error.what());
        }
    }
    if (clickMonitor_) {
        clickMonitor_->setErrorHandler(onError);
        try {
            clickMonitor_->start(
                origin, [this](const capture::PointerPress& p) { recordClick(p); }, *queue_);
        } catch (const capture::CaptureError& error) {
            report(error.what());
        }
    }
}

void CursorTracker::stop() {
    if (sampler_) sampler_->stop();
    if (clickMonitor_) clickMonitor_->stop();
}

std::vector<CursorPosition> CursorTracker::positions() const {
    std::vector<CursorPosition> copy;
    queue_->sync([&] { copy = positions_; });
    return copy;
}

std::vector<ClickEvent> CursorTracker::clicks() const {
    std::vector<ClickEvent> copy;
    queue_->sync([&] { copy = clicks_; });
    return copy;
}

void CursorTracker::report(const std::string& error) const {
    if (onError_) onError_(error);
}

double CursorTracker::secondsSinceStart(media::Time time) const {
    return (time - startTime_).seconds();
}

void CursorTracker::samplePosition(const capture::PointerSample& sample) {
    positions_.push_back(CursorPosition{sample.x, sample.y, secondsSinceStart(sample.timestamp)});
}

void CursorTracker::recordClick(const capture::PointerPress& press) {
    ClickEvent click;
    click.x = press.x;
    click.y = press.y;
    click.timestamp = secondsSinceStart(press.timestamp);
    click.isRightClick = press.isRightClick;
    clicks_.push_back(click);
}

} // namespace tamrix
