#include "platform/capture/PulseAudioSource.h"

#include "platform/capture/CaptureError.h"
#include "platform/capture/MonotonicClock.h"
#include "platform/media/SerialQueue.h"
#include "platform/pulse/PulseConnection.h"
#include "platform/pulse/PulseError.h"

namespace capture {

namespace {

constexpr int kBlockMilliseconds = 10;
constexpr int64_t kTimingIntervalNanoseconds = 100'000'000;
constexpr int64_t kMaxDeviceLatencyNanoseconds = 250'000'000;

const char* streamName(AudioDevice device) {
    return device == AudioDevice::systemAudio ? "Tamrix system audio" : "Tamrix microphone";
}

} // namespace

PulseAudioSource::PulseAudioSource(AudioDevice device, int channels, int sampleRate)
    : device_(device), channels_(channels), sampleRate_(sampleRate), clock_(sampleRate) {}

PulseAudioSource::~PulseAudioSource() {
    stop();
    connection_.reset();
}

void PulseAudioSource::connect() {
    if (connection_) return;
    try {
        connection_ = std::make_unique<pulse::PulseConnection>("Tamrix", device_ == AudioDevice::systemAudio
                                                                             ? "com.tamrix.pulse.system"
                                                                             : "com.tamrix.pulse.mic");
    } catch (const pulse::PulseError& error) {
        throw CaptureError(error.what());
    }
}

std::optional<std::string> PulseAudioSource::findSource() {
    connect();
    return device_ == AudioDevice::systemAudio ? connection_->defaultSinkMonitor()
                                               : connection_->defaultSource();
}

bool PulseAudioSource::isAvailable() {
    try {
        return findSource().has_value();
    } catch (const CaptureError&) {
        return false;
    }
}

void PulseAudioSource::open() {
    if (channels_ < 1 || channels_ > static_cast<int>(PA_CHANNELS_MAX) || sampleRate_ <= 0)
        throw CaptureError("Unsupported audio format");
    sourceName_ = findSource();
    if (!sourceName_)
        throw CaptureError(device_ == AudioDevice::systemAudio ? "The sound server has no default output"
                                                               : "The sound server has no default input");
}

void PulseAudioSource::start(SampleHandler handler, ErrorHandler onError, media::SerialQueue& queue) {
    if (stream_) throw CaptureError("The audio source is already running");
    if (!sourceName_) open();
    handler_ = std::move(handler);
    onError_ = std::move(onError);
    queue_ = &queue;

    pulse::PulseConnection::Lock lock(*connection_);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, static_cast<uint32_t>(sampleRate_),
                              static_cast<uint8_t>(channels_)};
    stream_ = pa_stream_new(connection_->context(), streamName(device_), &spec, nullptr);
    if (!stream_) throw CaptureError("Cannot create an audio stream: " + connection_->lastError());
    stopping_ = false;
    failed_ = false;
    pa_stream_set_state_callback(stream_, onStreamState, this);
    pa_stream_set_read_callback(stream_, onRead, this);
    // Small fragments keep the stamps close to the capture and the blocks short.
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kBlockMilliseconds * 1000, &spec));
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    std::string failure;
    if (pa_stream_connect_record(stream_, sourceName_->c_str(), &attributes, flags) < 0) {
        failure = connection_->lastError();
    } else {
        failure = connection_->waitUntilReady(stream_);
    }
    if (!failure.empty()) {
        stopping_ = true;
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_unref(stream_);
        stream_ = nullptr;
        throw CaptureError("Cannot record from \"" + *sourceName_ + "\": " + failure);
    }
    running_ = true;
}

void PulseAudioSource::stop() {
    if (!stream_) return;
    pulse::PulseConnection::Lock lock(*connection_);
    stopping_ = true;
    running_ = false;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

void PulseAudioSource::onStreamState(pa_stream* stream, void* userdata) {
    auto* self = static_cast<PulseAudioSource*>(userdata);
    pa_threaded_mainloop_signal(self->connection_->mainloop(), 0);
    pa_stream_state_t state = pa_stream_get_state(stream);
    if ((state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) && self->running_ && !self->stopping_)
        self->fail("The audio stream ended: " + self->connection_->lastError());
}

void PulseAudioSource::onRead(pa_stream*, size_t, void* userdata) {
    static_cast<PulseAudioSource*>(userdata)->read();
}

void PulseAudioSource::requestTiming(int64_t now) {
    // The automatic updates thin out to one every second or two; device latencies can change faster.
    if (now - lastTimingRequest_ < kTimingIntervalNanoseconds) return;
    lastTimingRequest_ = now;
    if (pa_operation* operation = pa_stream_update_timing_info(stream_, nullptr, nullptr))
        pa_operation_unref(operation);
}

int64_t PulseAudioSource::deviceLatency() const {
    // A monitor hears what the sink renders, just before it is played: nothing to take off. For a
    // capture device, the audio still in its buffer was recorded that much earlier.
    if (device_ == AudioDevice::systemAudio) return 0;
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    if (!timing) return 0;
    const int64_t latency = static_cast<int64_t>(timing->source_usec + timing->transport_usec) * 1000;
    // A figure from before the device woke up says nothing about now.
    return latency <= kMaxDeviceLatencyNanoseconds ? latency : 0;
}

void PulseAudioSource::read() {
    if (stopping_ || failed_) return;
    const int64_t now = MonotonicClock::nowNanoseconds();
    requestTiming(now);
    const int64_t byteRate = static_cast<int64_t>(sizeof(float)) * channels_ * sampleRate_;
    // Everything not yet read was captured before now: the first block to read, longest ago. This
    // needs only the client's own buffer, which is exact even while the server's timing is stale.
    const int64_t unread = static_cast<int64_t>(pa_stream_readable_size(stream_));
    int64_t start = now - unread * 1'000'000'000 / byteRate - deviceLatency();
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(channels_);
    for (;;) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream_, &data, &bytes) < 0)
            return fail("Cannot read audio: " + connection_->lastError());
        if (bytes == 0) return;
        const int frames = static_cast<int>(bytes / frameBytes);
        if (data)
            deliver(data, frames, start);
        else
            clock_.skip(frames); // the server lost these
        start += static_cast<int64_t>(frames) * 1'000'000'000 / sampleRate_;
        pa_stream_drop(stream_);
    }
}

void PulseAudioSource::deliver(const void* data, int frames, int64_t measuredNanoseconds) {
    if (frames <= 0) return;
    const AudioClock::Stamp stamp = clock_.stamp(measuredNanoseconds, frames);
    auto audio = std::make_shared<media::AudioBuffer>();
    audio->sampleRate = sampleRate_;
    audio->channels = channels_;
    audio->planar = false;
    const auto* first = static_cast<const float*>(data);
    audio->samples.assign(first, first + static_cast<size_t>(frames) * channels_);
    applyCorrection(audio->samples, channels_, stamp.correction);

    media::SampleBuffer sample;
    sample.presentationTime = MonotonicClock::fromNanoseconds(stamp.nanoseconds);
    sample.duration = media::Time{static_cast<int64_t>(audio->samples.size()) / channels_, sampleRate_};
    sample.audio = std::move(audio);
    queue_->async([handler = handler_, sample = std::move(sample)] { handler(sample); });
}

void PulseAudioSource::fail(const std::string& error) {
    if (failed_) return;
    failed_ = true;
    if (onError_) queue_->async([onError = onError_, error] { onError(error); });
}

} // namespace capture
