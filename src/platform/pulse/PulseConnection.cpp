#include "platform/pulse/PulseConnection.h"

#include "platform/media/ThreadName.h"
#include "platform/pulse/PulseError.h"

namespace pulse {

namespace {

void signalLoop(pa_context*, void* userdata) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
}

bool isFinal(pa_context_state_t state) {
    return state == PA_CONTEXT_READY || state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
}

bool isFinal(pa_stream_state_t state) {
    return state == PA_STREAM_READY || state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED;
}

// What an info callback found, and the loop to wake when it is done.
template <typename T> struct Answer {
    pa_threaded_mainloop* mainloop;
    std::optional<T> value;
};

} // namespace

PulseConnection::PulseConnection(const std::string& clientName, const std::string& threadLabel) {
    mainloop_ = pa_threaded_mainloop_new();
    if (!mainloop_) throw PulseError("Cannot create a PulseAudio main loop");
    pa_threaded_mainloop_set_name(mainloop_, media::threadNameFor(threadLabel).c_str());
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), clientName.c_str());
    if (!context_) {
        pa_threaded_mainloop_free(mainloop_);
        throw PulseError("Cannot create a PulseAudio context");
    }
    pa_context_set_state_callback(context_, signalLoop, mainloop_);
    std::string failure;
    if (pa_threaded_mainloop_start(mainloop_) < 0) {
        failure = "Cannot start the PulseAudio main loop";
    } else {
        Lock lock(*this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            failure = lastError();
        } else {
            while (!isFinal(pa_context_get_state(context_)))
                pa_threaded_mainloop_wait(mainloop_);
            if (pa_context_get_state(context_) != PA_CONTEXT_READY) failure = lastError();
        }
    }
    if (!failure.empty()) {
        release();
        throw PulseError("Cannot connect to the sound server: " + failure);
    }
}

PulseConnection::~PulseConnection() {
    release();
}

void PulseConnection::release() {
    if (!mainloop_) return;
    pa_threaded_mainloop_stop(mainloop_);
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    pa_threaded_mainloop_free(mainloop_);
    mainloop_ = nullptr;
    context_ = nullptr;
}

std::string PulseConnection::lastError() const {
    return pa_strerror(pa_context_errno(context_));
}

void PulseConnection::waitFor(pa_operation* operation) const {
    if (!operation) return;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(mainloop_);
    pa_operation_unref(operation);
}

std::string PulseConnection::waitUntilReady(pa_stream* stream) const {
    while (!isFinal(pa_stream_get_state(stream)))
        pa_threaded_mainloop_wait(mainloop_);
    return pa_stream_get_state(stream) == PA_STREAM_READY ? std::string() : lastError();
}

PulseConnection::ServerDefaults PulseConnection::serverDefaults() {
    Answer<ServerDefaults> answer{mainloop_, std::nullopt};
    auto onInfo = [](pa_context*, const pa_server_info* info, void* userdata) {
        auto* a = static_cast<Answer<ServerDefaults>*>(userdata);
        if (info)
            a->value = ServerDefaults{info->default_sink_name ? info->default_sink_name : "",
                                      info->default_source_name ? info->default_source_name : ""};
        pa_threaded_mainloop_signal(a->mainloop, 0);
    };
    Lock lock(*this);
    waitFor(pa_context_get_server_info(context_, onInfo, &answer));
    return answer.value.value_or(ServerDefaults{});
}

std::optional<std::string> PulseConnection::defaultSinkMonitor() {
    std::string sink = serverDefaults().sink;
    if (sink.empty()) return std::nullopt;
    Answer<std::string> answer{mainloop_, std::nullopt};
    auto onSink = [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
        auto* a = static_cast<Answer<std::string>*>(userdata);
        if (!eol && info && info->monitor_source_name) a->value = info->monitor_source_name;
        if (eol) pa_threaded_mainloop_signal(a->mainloop, 0);
    };
    Lock lock(*this);
    waitFor(pa_context_get_sink_info_by_name(context_, sink.c_str(), onSink, &answer));
    return answer.value;
}

std::optional<std::string> PulseConnection::defaultSource() {
    std::string source = serverDefaults().source;
    if (source.empty()) return std::nullopt;
    // The default may name a source that has gone; only one that answers counts.
    Answer<std::string> answer{mainloop_, std::nullopt};
    auto onSource = [](pa_context*, const pa_source_info* info, int eol, void* userdata) {
        auto* a = static_cast<Answer<std::string>*>(userdata);
        if (!eol && info && info->name) a->value = info->name;
        if (eol) pa_threaded_mainloop_signal(a->mainloop, 0);
    };
    Lock lock(*this);
    waitFor(pa_context_get_source_info_by_name(context_, source.c_str(), onSource, &answer));
    return answer.value;
}

} // namespace pulse
