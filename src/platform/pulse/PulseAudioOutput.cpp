#include "platform/pulse/PulseAudioOutput.h"

#include "platform/pulse/PulseConnection.h"
#include "platform/pulse/PulseError.h"

#include <algorithm>

namespace pulse {
namespace {

constexpr size_t kFrameBytes = sizeof(float) * media::AudioOutput::kChannels;
// Enough queued to ride over a busy moment, little enough that a seek is heard at once.
constexpr uint32_t kTargetLatencyMs = 100;

void signalStream(pa_stream*, void* userdata) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
}

void signalWritable(pa_stream*, size_t, void* userdata) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
}

void signalDone(pa_stream*, int, void* userdata) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
}

} // namespace

PulseAudioOutput::PulseAudioOutput()
    : connection_(std::make_unique<PulseConnection>("Tamrix", "com.tamrix.pulse.playback")) {
    pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kSampleRate, kChannels};
    PulseConnection::Lock lock(*connection_);
    stream_ = pa_stream_new(connection_->context(), "Preview", &spec, nullptr);
    if (!stream_) throw PulseError("Cannot create a playback stream: " + connection_->lastError());
    pa_stream_set_state_callback(stream_, signalStream, connection_->mainloop());
    pa_stream_set_write_callback(stream_, signalWritable, connection_->mainloop());
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(kSampleRate * kTargetLatencyMs / 1000 * kFrameBytes);
    // Plays as soon as anything is queued: the tail of a movie, shorter than a full buffer, is heard
    // too, and the played time reaches its end.
    attr.prebuf = 0;
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(-1);
    auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                                PA_STREAM_ADJUST_LATENCY);
    std::string failure;
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        failure = connection_->lastError();
    } else {
        failure = connection_->waitUntilReady(stream_);
    }
    if (!failure.empty()) {
        release();
        throw PulseError("Cannot play sound: " + failure);
    }
}

PulseAudioOutput::~PulseAudioOutput() {
    if (!connection_) return;
    {
        PulseConnection::Lock lock(*connection_);
        release();
    }
    connection_.reset();
}

void PulseAudioOutput::release() {
    if (!stream_) return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

std::unique_ptr<media::AudioOutput> PulseAudioOutput::makeIfAvailable() {
    try {
        return std::make_unique<PulseAudioOutput>();
    } catch (const PulseError&) {
        return nullptr;
    }
}

bool PulseAudioOutput::write(const float* samples, int frameCount) {
    PulseConnection::Lock lock(*connection_);
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
    size_t left = static_cast<size_t>(std::max(frameCount, 0)) * kFrameBytes;
    while (left > 0) {
        if (interrupted_ || pa_stream_get_state(stream_) != PA_STREAM_READY) return false;
        size_t writable = pa_stream_writable_size(stream_);
        if (writable == static_cast<size_t>(-1)) return false;
        writable -= writable % kFrameBytes;
        if (writable == 0) {
            pa_threaded_mainloop_wait(connection_->mainloop());
            continue;
        }
        size_t chunk = std::min(writable, left);
        if (pa_stream_write(stream_, bytes, chunk, nullptr, 0, PA_SEEK_RELATIVE) < 0) return false;
        writtenFrames_ += static_cast<int64_t>(chunk / kFrameBytes);
        bytes += chunk;
        left -= chunk;
    }
    return true;
}

int64_t PulseAudioOutput::updatePlayed() {
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream_, &latency, &negative) == 0) {
        int64_t queued = negative ? 0 : static_cast<int64_t>(latency * kSampleRate / 1000000);
        playedFrames_ = std::max(playedFrames_, writtenFrames_ - queued);
    }
    return playedFrames_;
}

void PulseAudioOutput::flush() {
    PulseConnection::Lock lock(*connection_);
    // What was queued is never heard: the played time carries on from what was.
    writtenFrames_ = updatePlayed();
    connection_->waitFor(pa_stream_flush(stream_, signalDone, connection_->mainloop()));
}

void PulseAudioOutput::setPaused(bool paused) {
    PulseConnection::Lock lock(*connection_);
    updatePlayed();
    connection_->waitFor(pa_stream_cork(stream_, paused ? 1 : 0, signalDone, connection_->mainloop()));
}

media::Time PulseAudioOutput::playedTime() {
    PulseConnection::Lock lock(*connection_);
    return media::Time{updatePlayed(), kSampleRate, true};
}

void PulseAudioOutput::interrupt() {
    PulseConnection::Lock lock(*connection_);
    interrupted_ = true;
    pa_threaded_mainloop_signal(connection_->mainloop(), 0);
}

} // namespace pulse
